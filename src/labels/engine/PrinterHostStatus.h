#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace labels {

// What a ZPL printer reports about itself in its answer to "~HS": three
// strings, each framed by STX and ETX and followed by CR LF, of
// comma-separated numeric fields. A printer reaches the question only after
// it has read every byte sent before it, so an answer also proves delivery.
struct PrinterHostStatus {
    // String 1: communication settings, paper out, pause, label length,
    // formats in the buffer, buffer full, diagnostic mode, partial format,
    // unused, corrupt RAM, under temperature, over temperature.
    bool paperOut = false;
    bool paused = false;
    bool receiveBufferFull = false;
    bool corruptRam = false;
    bool underTemperature = false;
    bool overTemperature = false;
    // String 2: function settings, unused, head up, ribbon out, ...
    bool headOpen = false;
    bool ribbonOut = false;

    bool canPrint() const;
};

// Collects an answer as it arrives. Raises db::GeneralError with the defect
// (in Portuguese, for the operator) as soon as the bytes cannot be a status
// answer: a byte outside the framing and printable ASCII, text outside a
// frame, a frame too long, too few or non-numeric fields.
class HostStatusAnswer {
public:
    static constexpr std::size_t kMaxFrame = 128;

    // True once the three strings are complete.
    bool add(std::string_view bytes);
    // The flags of a complete answer.
    const PrinterHostStatus& status() const { return status_; }

private:
    void addByte(char byte);
    void finishFrame();

    PrinterHostStatus status_;
    std::string frame_;
    bool inFrame_ = false;
    int framesDone_ = 0;
};

}  // namespace labels
