#include "labels/engine/FileChannel.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

#include "db/Exceptions.h"
#include "labels/engine/PortWriteLock.h"

namespace labels {

namespace {

[[noreturn]] void failWithErrno(const std::string& what, const std::string& path) {
    throw db::GeneralError(what + " \"" + path + "\": " + std::strerror(errno));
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
        flags |= O_CREAT | O_TRUNC;
    descriptor_ = ::open(path_.c_str(), flags, 0666);
    if (descriptor_ < 0)
        failWithErrno("Cannot open", path_);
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
            failWithErrno("Cannot write to", path_);
        pollfd ready{descriptor_, POLLOUT, 0};
        if (::poll(&ready, 1, sendTimeoutMs_) == 0)
            throw db::GeneralError("Timed out writing to \"" + path_ + "\"");
    }
}

void FileChannel::close() {
    const int descriptor = descriptor_;
    descriptor_ = -1;
    const int result = ::close(descriptor);
    if (portLock_.owns_lock())
        portLock_.unlock();
    if (result != 0)
        failWithErrno("Cannot close", path_);
}

}  // namespace labels
