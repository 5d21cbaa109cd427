#pragma once

#include <memory>
#include <string>

#include "labels/engine/OutputChannel.h"

namespace labels {

// The channel of a port name: a name of the device map (setting section
// "devices": "PRN", "LPT1".."LPT4", "COM1".."COM4" by default, any letter
// case, an optional trailing colon) goes to its device or network printer, a
// "tcp://host[:port]" name to that network printer, an absolute path of an
// existing device or file to it. Any other name is refused: written as a file
// of the current folder, it would report a label printed that no printer got.
// Raises db::GeneralError with the reason when the name cannot be set up.
std::unique_ptr<OutputChannel> portChannel(const std::string& portName);

}  // namespace labels
