#pragma once

#include <string>

namespace labels {

// One way out to a printer: a device or file, a network printer, a spooler
// job. Each step raises db::GeneralError with the reason; the port routines
// turn it into their own message. A channel dropped before close releases
// what it holds without output.
class OutputChannel {
public:
    virtual ~OutputChannel() = default;
    virtual void open() = 0;
    virtual void write(const std::string& bytes) = 0;
    virtual void close() = 0;
};

}  // namespace labels
