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

CapturePrinter::CapturePrinter(std::filesystem::path folder, uint16_t port)
    : folder_(createdFolder(std::move(folder))), before_(highestStoredNumber(folder_)) {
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
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        ::listen(listener_, SOMAXCONN) != 0 ||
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
    acceptWaiting();
    while (!open_.empty()) {
        const int connection = open_.begin()->first;
        readFrom(connection);
        store(connection);
    }
    ::close(listener_);
    ::close(wakeUp_);
}

std::string CapturePrinter::address() const {
    return "tcp://127.0.0.1:" + std::to_string(port_);
}

void CapturePrinter::serve() {
    std::vector<pollfd> watched;
    for (;;) {
        watched.assign({{wakeUp_, POLLIN, 0}, {listener_, POLLIN, 0}});
        for (const auto& [connection, pending] : open_)
            watched.push_back({connection, POLLIN, 0});
        if (::poll(watched.data(), watched.size(), -1) < 0 && errno != EINTR)
            return;
        if (watched[0].revents != 0)
            return;
        if (watched[1].revents != 0)
            acceptWaiting();
        for (std::size_t i = 2; i < watched.size(); ++i) {
            if (watched[i].revents != 0 && !readFrom(watched[i].fd))
                store(watched[i].fd);
        }
    }
}

void CapturePrinter::acceptWaiting() {
    for (;;) {
        const int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (connection < 0)
            return;
        open_[connection] = {++accepted_, std::string()};
    }
}

// False once the sender has closed its side (or the connection failed).
bool CapturePrinter::readFrom(int connection) {
    char buffer[65536];
    for (;;) {
        const ssize_t received = ::recv(connection, buffer, sizeof buffer, 0);
        if (received > 0) {
            open_[connection].second.append(buffer, static_cast<std::size_t>(received));
            continue;
        }
        if (received < 0 && (errno == EAGAIN || errno == EINTR))
            return true;
        return false;
    }
}

void CapturePrinter::store(int connection) {
    auto entry = open_.extract(connection);
    ::close(connection);
    const auto& [number, bytes] = entry.mapped();
    {
        std::ofstream file(fileOf(number), std::ios::binary | std::ios::trunc);
        file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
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
