#pragma once

#include <cstdint>

namespace labels_test {

// A listening loopback port. Until someone accepts, the kernel completes its
// connections but nobody reads or answers: a server that accepts and stalls.
class LoopbackListener {
public:
    LoopbackListener();
    ~LoopbackListener();
    LoopbackListener(const LoopbackListener&) = delete;
    LoopbackListener& operator=(const LoopbackListener&) = delete;

    uint16_t port() const { return port_; }
    int descriptor() const { return socket_; }

private:
    int socket_ = -1;
    uint16_t port_ = 0;
};

}  // namespace labels_test
