#pragma once

#include <string>

namespace labels {

// One way out to a printer: a device or file, a network printer, a spooler
// job. Each step raises db::GeneralError with the reason; the port routines
// turn it into their own message. A channel dropped before close releases
// what it holds without output.
// What closing a channel proves: the printer confirmed that it read the
// label (or the device or file took it whole), or the label was only handed
// on to something that cannot tell (a printer that does not answer, a
// spooler).
enum class Delivery { Confirmed, Sent };

class OutputChannel {
public:
    virtual ~OutputChannel() = default;
    virtual void open() = 0;
    virtual void write(const std::string& bytes) = 0;
    virtual Delivery close() = 0;
};

}  // namespace labels
