#pragma once

#include <memory>
#include <string>

#include "labels/engine/OutputChannel.h"

namespace labels {

// The channel of a port name opened "as a file name": a name of the device
// map (setting section "devices": "PRN", "LPT1".."LPT4", "COM1".."COM4" by
// default, any letter case) goes to its device or network printer, a
// "tcp://host[:port]" name to that network printer, any other name is a file
// path. Raises db::GeneralError when the name cannot be set up.
std::unique_ptr<OutputChannel> portChannel(const std::string& portName);

}  // namespace labels
