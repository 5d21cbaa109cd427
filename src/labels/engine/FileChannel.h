#pragma once

#include <mutex>
#include <string>

#include "labels/engine/OutputChannel.h"

namespace labels {

// A device (serial or parallel port, pseudo-terminal) or a file opened by
// name. Both must exist; a file is emptied first. Writes that make no
// progress within the send time-out fail, so a stalled device never hangs
// the job.
class FileChannel : public OutputChannel {
public:
    enum class Kind { Device, File };

    FileChannel(std::string path, Kind kind, int sendTimeoutMs);
    ~FileChannel() override;

    void open() override;
    void write(const std::string& bytes) override;
    Delivery close() override;

private:
    const std::string path_;
    const Kind kind_;
    const int sendTimeoutMs_;
    int descriptor_ = -1;
    std::unique_lock<std::mutex> portLock_;
};

}  // namespace labels
