#pragma once

#include <cstdint>
#include <mutex>
#include <string>

#include "labels/engine/OutputChannel.h"

struct addrinfo;

namespace labels {

// A network label printer ("tcp://host[:port]", port 9100 by default). A
// printer that does not accept within the connect time-out, or stops reading
// for the send time-out, is a port failure rather than a hang.
class NetworkPrinterChannel : public OutputChannel {
public:
    static constexpr uint16_t kDefaultPort = 9100;

    // Raises db::GeneralError when the address is not "tcp://host[:port]".
    NetworkPrinterChannel(const std::string& address, int connectTimeoutMs, int sendTimeoutMs);
    ~NetworkPrinterChannel() override;

    static bool isNetworkAddress(const std::string& name);

    void open() override;
    void write(const std::string& bytes) override;
    void close() override;

private:
    bool tryConnect(const addrinfo& address);
    bool waitUntilWritable(int timeoutMs);

    std::string host_;
    std::string port_;
    const int connectTimeoutMs_;
    const int sendTimeoutMs_;
    int socket_ = -1;
    std::unique_lock<std::mutex> portLock_;
};

}  // namespace labels
