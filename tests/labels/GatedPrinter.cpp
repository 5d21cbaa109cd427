#include "GatedPrinter.h"

#include <sys/socket.h>
#include <unistd.h>

#include "capture-printer/CapturePrinter.h"

namespace {

constexpr const char* kQuestion = "~HS";

}  // namespace

GatedPrinter::GatedPrinter(std::size_t confirmedBeforeGate)
    : confirmedBeforeGate_(confirmedBeforeGate), server_([this] { serve(); }) {}

GatedPrinter::~GatedPrinter() {
    {
        std::lock_guard guard(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    ::shutdown(listener_.descriptor(), SHUT_RDWR);
    server_.join();
}

std::string GatedPrinter::address() const {
    return "tcp://127.0.0.1:" + std::to_string(listener_.port());
}

void GatedPrinter::open() {
    {
        std::lock_guard guard(mutex_);
        open_ = true;
    }
    changed_.notify_all();
}

std::vector<std::string> GatedPrinter::received() const {
    std::lock_guard guard(mutex_);
    return received_;
}

bool GatedPrinter::mayAnswer(std::size_t number) const {
    return open_ || number <= confirmedBeforeGate_;
}

void GatedPrinter::serve() {
    for (;;) {
        const int connection = ::accept(listener_.descriptor(), nullptr, nullptr);
        if (connection < 0)
            return;
        serveOne(connection);
        ::close(connection);
    }
}

void GatedPrinter::serveOne(int connection) {
    std::string bytes;
    char buffer[4096];
    while (bytes.find(kQuestion) == std::string::npos) {
        const ssize_t n = ::recv(connection, buffer, sizeof buffer, 0);
        if (n <= 0)
            return;
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    bytes.erase(bytes.find(kQuestion));
    std::unique_lock guard(mutex_);
    received_.push_back(bytes);
    const std::size_t number = received_.size();
    changed_.notify_all();
    changed_.wait(guard, [&] { return stopping_ || mayAnswer(number); });
    if (stopping_)
        return;
    guard.unlock();
    const std::string answer = capture::CapturePrinter::hostStatusAnswer(capture::StatusFlag::None);
    (void)!::send(connection, answer.data(), answer.size(), MSG_NOSIGNAL);
    while (::recv(connection, buffer, sizeof buffer, 0) > 0) {
    }
}
