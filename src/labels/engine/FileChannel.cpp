#include "labels/engine/FileChannel.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

#include "db/Exceptions.h"
#include "labels/engine/PortWriteLock.h"
#include "labels/engine/PrinterMessages.h"

namespace labels {

namespace {

[[noreturn]] void failWithErrno(std::string (*message)(const std::string&, const std::string&),
                                const std::string& path) {
    throw db::GeneralError(message(path, std::strerror(errno)));
}

}  // namespace

FileChannel::FileChannel(std::string path, Kind kind, int sendTimeoutMs)
    : path_(std::move(path)), kind_(kind), sendTimeoutMs_(sendTimeoutMs) {}

FileChannel::~FileChannel() {
    if (descriptor_ >= 0)
        ::close(descriptor_);
}

void FileChannel::open() {
    portLock_ = lockPortWrites(path_);
    // Non-blocking: a serial port without carrier must not hang the open.
    int flags = O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK;
    if (kind_ == Kind::File)
        flags |= O_TRUNC;
    descriptor_ = ::open(path_.c_str(), flags);
    if (descriptor_ < 0)
        failWithErrno(mensagemDispositivoNaoAbre, path_);
}

void FileChannel::write(const std::string& bytes) {
    size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(descriptor_, bytes.data() + written, bytes.size() - written);
        if (n >= 0) {
            written += static_cast<size_t>(n);
            continue;
        }
        if (errno == EINTR)
            continue;
        if (errno != EAGAIN)
            failWithErrno(mensagemDispositivoNaoGrava, path_);
        pollfd ready{descriptor_, POLLOUT, 0};
        if (::poll(&ready, 1, sendTimeoutMs_) == 0)
            throw db::GeneralError(mensagemDispositivoParado(path_, sendTimeoutMs_));
    }
}

Delivery FileChannel::close() {
    const int descriptor = descriptor_;
    descriptor_ = -1;
    const int result = ::close(descriptor);
    if (portLock_.owns_lock())
        portLock_.unlock();
    if (result != 0)
        failWithErrno(mensagemDispositivoNaoFecha, path_);
    return Delivery::Confirmed;
}

}  // namespace labels
