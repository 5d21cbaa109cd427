#pragma once

#include <cstdint>
#include <mutex>
#include <string>

#include "labels/engine/OutputChannel.h"
#include "labels/engine/PrinterHostStatus.h"

struct addrinfo;

namespace labels {

// A network label printer ("tcp://host[:port]", port 9100 by default). A
// printer that does not accept within the connect time-out, or stops reading
// for the send time-out, is a port failure rather than a hang. Bytes in the
// socket buffer prove nothing, so closing asks the printer's host status
// ("~HS") and waits for the answer within the send time-out: only then is
// the label confirmed, and a printer that reports a fault has not printed it.
// A printer that cannot answer is configured not to be asked; its labels are
// only sent.
class NetworkPrinterChannel : public OutputChannel {
public:
    static constexpr uint16_t kDefaultPort = 9100;

    struct Settings {
        int connectTimeoutMs = 0;
        int sendTimeoutMs = 0;
        bool asksStatus = true;
    };

    // `portName` is what the operator chose, for the messages. Raises
    // db::GeneralError when the address is not "tcp://host[:port]".
    NetworkPrinterChannel(const std::string& address, std::string portName, Settings settings);
    ~NetworkPrinterChannel() override;

    static bool isNetworkAddress(const std::string& name);

    void open() override;
    void write(const std::string& bytes) override;
    Delivery close() override;

private:
    bool tryConnect(const addrinfo& address);
    bool waitFor(short events, int timeoutMs);
    void sendAll(const std::string& bytes, int flags);
    PrinterHostStatus askHostStatus();
    void closeSocket();

    std::string host_;
    std::string port_;
    const std::string portName_;
    const Settings settings_;
    int socket_ = -1;
    std::unique_lock<std::mutex> portLock_;
};

}  // namespace labels
