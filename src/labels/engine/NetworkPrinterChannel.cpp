#include "labels/engine/NetworkPrinterChannel.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <QString>
#include <QUrl>
#include <cerrno>
#include <chrono>
#include <cstring>

#include "db/Exceptions.h"
#include "labels/engine/PortWriteLock.h"
#include "labels/engine/PrinterMessages.h"

namespace labels {

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kScheme = "tcp://";
constexpr const char* kHostStatusQuestion = "~HS";

int msLeftUntil(Clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

}  // namespace

bool NetworkPrinterChannel::isNetworkAddress(const std::string& name) {
    return QString::fromStdString(name).startsWith(kScheme, Qt::CaseInsensitive);
}

NetworkPrinterChannel::NetworkPrinterChannel(const std::string& address, std::string portName,
                                             Settings settings)
    : portName_(std::move(portName)), settings_(settings) {
    const QUrl url(QString::fromStdString(address), QUrl::StrictMode);
    const bool onlyHostAndPort =
        url.path().isEmpty() && !url.hasQuery() && !url.hasFragment() && url.userInfo().isEmpty();
    if (!isNetworkAddress(address) || !url.isValid() || url.host().isEmpty() || !onlyHostAndPort)
        throw db::GeneralError(mensagemEnderecoInvalido(address));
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
        throw db::GeneralError(mensagemImpressoraNaoEncontrada(host_, ::gai_strerror(lookup)));
    std::string failure = "no address";
    for (addrinfo* address = found; address != nullptr; address = address->ai_next) {
        if (tryConnect(*address)) {
            ::freeaddrinfo(found);
            return;
        }
        failure = std::strerror(errno);
    }
    ::freeaddrinfo(found);
    throw db::GeneralError(mensagemSemConexao(host_ + ":" + port_, failure));
}

bool NetworkPrinterChannel::tryConnect(const addrinfo& address) {
    socket_ = ::socket(address.ai_family, address.ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC,
                       address.ai_protocol);
    if (socket_ < 0)
        return false;
    bool connected = ::connect(socket_, address.ai_addr, address.ai_addrlen) == 0;
    if (!connected && errno == EINPROGRESS) {
        if (!waitFor(POLLOUT, settings_.connectTimeoutMs)) {
            errno = ETIMEDOUT;
        } else {
            int error = 0;
            socklen_t length = sizeof error;
            ::getsockopt(socket_, SOL_SOCKET, SO_ERROR, &error, &length);
            connected = error == 0;
            errno = error;
        }
    }
    if (connected) {
        // The exchange is a question and its answer: a small segment must
        // never wait for the printer's delayed acknowledgement.
        const int on = 1;
        ::setsockopt(socket_, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        return true;
    }
    const int reason = errno;
    ::close(socket_);
    socket_ = -1;
    errno = reason;
    return false;
}

bool NetworkPrinterChannel::waitFor(short events, int timeoutMs) {
    pollfd ready{socket_, events, 0};
    int result;
    do {
        result = ::poll(&ready, 1, timeoutMs);
    } while (result < 0 && errno == EINTR);
    return result > 0;
}

// When the question follows at close, the label's last bytes wait for it in
// the socket, so both leave in one segment and the printer wakes once.
void NetworkPrinterChannel::write(const std::string& bytes) {
    const int flags = MSG_NOSIGNAL | (settings_.asksStatus ? MSG_MORE : 0);
    sendAll(bytes, flags);
}

void NetworkPrinterChannel::sendAll(const std::string& bytes, int flags) {
    size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = ::send(socket_, bytes.data() + sent, bytes.size() - sent, flags);
        if (n >= 0) {
            sent += static_cast<size_t>(n);
            continue;
        }
        if (errno == EINTR)
            continue;
        if (errno != EAGAIN)
            throw db::GeneralError(mensagemConexaoReiniciada(portName_, std::strerror(errno)));
        if (!waitFor(POLLOUT, settings_.sendTimeoutMs))
            throw db::GeneralError(mensagemParouDeReceber(portName_, settings_.sendTimeoutMs));
    }
}

Delivery NetworkPrinterChannel::close() {
    if (settings_.asksStatus) {
        const PrinterHostStatus status = askHostStatus();
        if (!status.canPrint())
            throw db::GeneralError(mensagemFalhasImpressora(portName_, status));
    }
    closeSocket();
    return settings_.asksStatus ? Delivery::Confirmed : Delivery::Sent;
}

// The printer reads its input in order, so its answer comes only after the
// label's last byte; silence, a reset or a close before it loses the label.
PrinterHostStatus NetworkPrinterChannel::askHostStatus() {
    sendAll(kHostStatusQuestion, MSG_NOSIGNAL);
    const auto deadline = Clock::now() + std::chrono::milliseconds(settings_.sendTimeoutMs);
    HostStatusAnswer answer;
    char buffer[512];
    for (;;) {
        // A printer that keeps talking without answering is silent too.
        const int msLeft = msLeftUntil(deadline);
        if (msLeft == 0 || !waitFor(POLLIN, msLeft))
            throw db::GeneralError(mensagemSemConfirmacao(portName_, settings_.sendTimeoutMs));
        const ssize_t n = ::recv(socket_, buffer, sizeof buffer, 0);
        if (n == 0)
            throw db::GeneralError(mensagemConexaoEncerrada(portName_));
        if (n < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (n < 0)
            throw db::GeneralError(mensagemConexaoReiniciada(portName_, std::strerror(errno)));
        try {
            if (answer.add(std::string_view(buffer, static_cast<size_t>(n))))
                return answer.status();
        } catch (const db::GeneralError& defect) {
            throw db::GeneralError(mensagemRespostaInvalida(portName_, defect.what()));
        }
    }
}

void NetworkPrinterChannel::closeSocket() {
    const int socket = socket_;
    socket_ = -1;
    ::shutdown(socket, SHUT_WR);
    const int result = ::close(socket);
    if (portLock_.owns_lock())
        portLock_.unlock();
    if (result != 0)
        throw db::GeneralError(
            mensagemDispositivoNaoFecha(kScheme + host_ + ":" + port_, std::strerror(errno)));
}

}  // namespace labels
