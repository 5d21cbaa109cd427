#pragma once

#include <sys/types.h>
#include <QTemporaryDir>
#include <cstdint>
#include <string>
#include <vector>

namespace labels_test {

// A CUPS daemon of the test process alone: its own configuration, spool and
// state folders under a temporary folder and its own loopback port, never the
// machine's. CUPS_SERVER points at it; the daemon is stopped by its process id
// when the object goes (and dies with the test process). libcups reads
// CUPS_SERVER once per thread, so a process starts one daemon at most: use
// shared().
class PrivateCupsd {
public:
    static PrivateCupsd& shared();

    // A raw queue whose device is a listener of the test on 127.0.0.1.
    void addRawQueue(const std::string& name, uint16_t listenerPort);
    void setDefault(const std::string& name);
    void rejectJobs(const std::string& name);

    ~PrivateCupsd();

private:
    PrivateCupsd();
    void waitUntilListening();
    void run(const std::string& program, const std::vector<std::string>& arguments);

    QTemporaryDir folder_;
    uint16_t port_ = 0;
    pid_t pid_ = -1;
    std::string server_;
};

}  // namespace labels_test
