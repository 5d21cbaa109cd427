#pragma once

#include <cstdint>

namespace labels_test {

// A loopback port whose connections the kernel completes but nobody ever
// reads or answers: a server that accepts and then stalls.
class StalledListener {
public:
    StalledListener();
    ~StalledListener();
    StalledListener(const StalledListener&) = delete;
    StalledListener& operator=(const StalledListener&) = delete;

    uint16_t port() const { return port_; }

private:
    int socket_ = -1;
    uint16_t port_ = 0;
};

}  // namespace labels_test
