#include "labels/engine/NetworkPrinterChannel.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <QString>
#include <QUrl>
#include <cerrno>
#include <cstring>

#include "db/Exceptions.h"
#include "labels/engine/PortWriteLock.h"

namespace labels {

namespace {

constexpr const char* kScheme = "tcp://";

}  // namespace

bool NetworkPrinterChannel::isNetworkAddress(const std::string& name) {
    return QString::fromStdString(name).startsWith(kScheme, Qt::CaseInsensitive);
}

NetworkPrinterChannel::NetworkPrinterChannel(const std::string& address, int connectTimeoutMs,
                                             int sendTimeoutMs)
    : connectTimeoutMs_(connectTimeoutMs), sendTimeoutMs_(sendTimeoutMs) {
    const QUrl url(QString::fromStdString(address), QUrl::StrictMode);
    const bool onlyHostAndPort =
        url.path().isEmpty() && !url.hasQuery() && !url.hasFragment() && url.userInfo().isEmpty();
    if (!isNetworkAddress(address) || !url.isValid() || url.host().isEmpty() || !onlyHostAndPort)
        throw db::GeneralError("Not a network printer address: " + address);
    host_ = url.host().toStdString();
    port_ = std::to_string(url.port(kDefaultPort));
}

NetworkPrinterChannel::~NetworkPrinterChannel() {
    if (socket_ >= 0)
        ::close(socket_);
}

void NetworkPrinterChannel::open() {
    portLock_ = lockPortWrites(kScheme + host_ + ":" + port_);
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const int lookup = ::getaddrinfo(host_.c_str(), port_.c_str(), &hints, &found);
    if (lookup != 0)
        throw db::GeneralError("Cannot find printer " + host_ + ": " + ::gai_strerror(lookup));
    std::string failure = "no address";
    for (addrinfo* address = found; address != nullptr; address = address->ai_next) {
        if (tryConnect(*address)) {
            ::freeaddrinfo(found);
            return;
        }
        failure = std::strerror(errno);
    }
    ::freeaddrinfo(found);
    throw db::GeneralError("Cannot connect to printer " + host_ + ":" + port_ + ": " + failure);
}

bool NetworkPrinterChannel::tryConnect(const addrinfo& address) {
    socket_ = ::socket(address.ai_family, address.ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC,
                       address.ai_protocol);
    if (socket_ < 0)
        return false;
    bool connected = ::connect(socket_, address.ai_addr, address.ai_addrlen) == 0;
    if (!connected && errno == EINPROGRESS) {
        if (!waitUntilWritable(connectTimeoutMs_)) {
            errno = ETIMEDOUT;
        } else {
            int error = 0;
            socklen_t length = sizeof error;
            ::getsockopt(socket_, SOL_SOCKET, SO_ERROR, &error, &length);
            connected = error == 0;
            errno = error;
        }
    }
    if (connected)
        return true;
    const int reason = errno;
    ::close(socket_);
    socket_ = -1;
    errno = reason;
    return false;
}

bool NetworkPrinterChannel::waitUntilWritable(int timeoutMs) {
    pollfd ready{socket_, POLLOUT, 0};
    int result;
    do {
        result = ::poll(&ready, 1, timeoutMs);
    } while (result < 0 && errno == EINTR);
    return result > 0;
}

void NetworkPrinterChannel::write(const std::string& bytes) {
    size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = ::send(socket_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n >= 0) {
            sent += static_cast<size_t>(n);
            continue;
        }
        if (errno == EINTR)
            continue;
        if (errno != EAGAIN)
            throw db::GeneralError("Cannot send to printer " + host_ + ": " + std::strerror(errno));
        if (!waitUntilWritable(sendTimeoutMs_))
            throw db::GeneralError("Printer " + host_ + ":" + port_ + " stopped reading");
    }
}

void NetworkPrinterChannel::close() {
    const int socket = socket_;
    socket_ = -1;
    ::shutdown(socket, SHUT_WR);
    const int result = ::close(socket);
    if (portLock_.owns_lock())
        portLock_.unlock();
    if (result != 0)
        throw db::GeneralError("Cannot close the connection to printer " + host_);
}

}  // namespace labels
