#include "capture-printer/CapturePrinter.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <vector>

namespace capture {

namespace {

[[noreturn]] void failWithErrno(const std::string& what) {
    throw std::runtime_error(what + ": " + std::strerror(errno));
}

std::size_t highestStoredNumber(const std::filesystem::path& folder) {
    std::size_t highest = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string stem = entry.path().stem().string();
        if (entry.path().extension() != ".prn" || stem.empty() ||
            stem.find_first_not_of("0123456789") != std::string::npos)
            continue;
        highest = std::max<std::size_t>(highest, std::stoull(stem));
    }
    return highest;
}

std::filesystem::path createdFolder(std::filesystem::path folder) {
    std::filesystem::create_directories(folder);
    return folder;
}

}  // namespace

CapturePrinter::CapturePrinter(std::filesystem::path folder, uint16_t port, Faults faults)
    : folder_(createdFolder(std::move(folder))),
      faults_(faults),
      before_(highestStoredNumber(folder_)) {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (listener_ < 0)
        failWithErrno("socket");
    const int reuse = 1;
    ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    socklen_t length = sizeof address;
    // Bound without listening, the port refuses every connection.
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        (!faults_.refuseConnections && ::listen(listener_, SOMAXCONN) != 0) ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        const int error = errno;
        ::close(listener_);
        errno = error;
        failWithErrno("listen on 127.0.0.1:" + std::to_string(port));
    }
    port_ = ntohs(address.sin_port);
    wakeUp_ = ::eventfd(0, EFD_CLOEXEC);
    server_ = std::thread([this] { serve(); });
}

CapturePrinter::~CapturePrinter() {
    const uint64_t one = 1;
    (void)!::write(wakeUp_, &one, sizeof one);
    server_.join();
    if (!faults_.refuseConnections)
        acceptWaiting();
    for (const int connection : stalled_)
        ::close(connection);
    while (!open_.empty()) {
        const int connection = open_.begin()->first;
        readFrom(connection);
        if (open_.count(connection) != 0)
            store(connection);
    }
    ::close(listener_);
    ::close(wakeUp_);
}

std::string CapturePrinter::address() const {
    return "tcp://127.0.0.1:" + std::to_string(port_);
}

std::string CapturePrinter::hostStatusAnswer(StatusFlag flag) {
    auto bit = [flag](StatusFlag set) { return flag == set ? '1' : '0'; };
    const auto frame = [](const std::string& fields) { return "\x02" + fields + "\x03\r\n"; };
    return frame(std::string("030,") + bit(StatusFlag::PaperOut) + ',' + bit(StatusFlag::Paused) +
                 ",1218,000," + bit(StatusFlag::BufferFull) + ",0,0,000,0," +
                 bit(StatusFlag::UnderTemperature) + ',' + bit(StatusFlag::OverTemperature)) +
           frame(std::string("001,0,") + bit(StatusFlag::HeadOpen) + ',' +
                 bit(StatusFlag::RibbonOut) + ",1,2,6,0,00000000,1,000") +
           frame("1234,0");
}

void CapturePrinter::serve() {
    std::vector<pollfd> watched;
    for (;;) {
        watched.assign({{wakeUp_, POLLIN, 0}});
        if (!faults_.refuseConnections)
            watched.push_back({listener_, POLLIN, 0});
        const std::size_t firstConnection = watched.size();
        for (const auto& [connection, state] : open_)
            watched.push_back({connection, POLLIN, 0});
        if (::poll(watched.data(), watched.size(), msUntilNextAnswer()) < 0 && errno != EINTR)
            return;
        if (watched[0].revents != 0)
            return;
        if (firstConnection > 1 && watched[1].revents != 0)
            acceptWaiting();
        for (std::size_t i = firstConnection; i < watched.size(); ++i) {
            if (watched[i].revents != 0 && !readFrom(watched[i].fd))
                store(watched[i].fd);
        }
        sendDueAnswers();
    }
}

int CapturePrinter::msUntilNextAnswer() const {
    std::optional<Clock::time_point> next;
    for (const auto& [connection, state] : open_) {
        for (const Clock::time_point due : state.answersDue)
            next = next ? std::min(*next, due) : due;
    }
    if (!next)
        return -1;
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(*next - Clock::now()).count();
    return static_cast<int>(std::max<long long>(left, 0));
}

void CapturePrinter::acceptWaiting() {
    for (;;) {
        const int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (connection < 0)
            return;
        if (faults_.stall) {
            stalled_.push_back(connection);
            continue;
        }
        open_[connection].number = ++accepted_;
        if (faults_.resetEveryConnection > 0 && accepted_ % faults_.resetEveryConnection == 0)
            reset(connection);
    }
}

// False once the sender has closed its side, the connection failed or the
// printer reset it.
bool CapturePrinter::readFrom(int connection) {
    Connection& state = open_[connection];
    char buffer[65536];
    for (;;) {
        std::size_t wanted = sizeof buffer;
        if (faults_.resetAfterBytes > 0)
            wanted = std::min(wanted, faults_.resetAfterBytes - state.received);
        const ssize_t received = ::recv(connection, buffer, wanted, 0);
        if (received > 0) {
            state.bytes.append(buffer, static_cast<std::size_t>(received));
            state.received += static_cast<std::size_t>(received);
            takeQuestions(state);
            if (faults_.resetAfterBytes > 0 && state.received == faults_.resetAfterBytes) {
                reset(connection);
                return true;
            }
            continue;
        }
        if (received < 0 && (errno == EAGAIN || errno == EINTR))
            return true;
        return false;
    }
}

// The question is no part of the label: it is answered, not stored.
void CapturePrinter::takeQuestions(Connection& state) {
    static const std::string kQuestion = "~HS";
    for (std::size_t at = state.bytes.find(kQuestion); at != std::string::npos;
         at = state.bytes.find(kQuestion, at)) {
        state.bytes.erase(at, kQuestion.size());
        state.answersDue.push_back(Clock::now() + faults_.answerDelay);
    }
}

void CapturePrinter::sendDueAnswers() {
    const std::string answer = hostStatusAnswer(faults_.statusFlag);
    const auto now = Clock::now();
    for (auto& [connection, state] : open_) {
        auto& due = state.answersDue;
        while (!due.empty() && due.front() <= now) {
            (void)!::send(connection, answer.data(), answer.size(), MSG_NOSIGNAL);
            due.erase(due.begin());
        }
    }
}

// Closes with a reset (RST) rather than an orderly close, and keeps what the
// connection had sent, as a printer that restarts may have printed it.
void CapturePrinter::reset(int connection) {
    const linger abort{1, 0};
    ::setsockopt(connection, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
    store(connection);
}

void CapturePrinter::store(int connection) {
    auto entry = open_.extract(connection);
    ::close(connection);
    const Connection& state = entry.mapped();
    {
        std::ofstream file(fileOf(state.number), std::ios::binary | std::ios::trunc);
        file.write(state.bytes.data(), static_cast<std::streamsize>(state.bytes.size()));
    }
    {
        std::lock_guard guard(mutex_);
        ++stored_;
    }
    storedChanged_.notify_all();
}

std::size_t CapturePrinter::storedCount() const {
    std::lock_guard guard(mutex_);
    return stored_;
}

bool CapturePrinter::waitForStored(std::size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock guard(mutex_);
    return storedChanged_.wait_for(guard, timeout, [&] { return stored_ >= count; });
}

std::filesystem::path CapturePrinter::fileOf(std::size_t number) const {
    char name[32];
    std::snprintf(name, sizeof name, "%06zu.prn", before_ + number);
    return folder_ / name;
}

std::string CapturePrinter::stored(std::size_t number) const {
    std::ifstream file(fileOf(number), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

}  // namespace capture
