#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

#include "db/Driver.h"

namespace db {

// What the engine hands a host for one of its open connections: an opaque,
// pointer-sized value. The engine accepts back only handles it handed out.
using ConnectionHandle = void*;

// An open driver connection owned by the engine. Every statement runs under
// its mutex, so the session's state stays one per connection across threads.
class Connection {
public:
    explicit Connection(std::unique_ptr<DriverConnection> driver)
        : driver_(std::move(driver)), handle_(nextHandle()) {}
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    DriverConnection& driver() { return *driver_; }
    std::mutex& mutex() { return mutex_; }
    ConnectionHandle handle() const { return handle_; }

private:
    // A serial number, never reused: a handle kept past its connection's end
    // can never name a newer connection that got the same address.
    static ConnectionHandle nextHandle() {
        static std::atomic<uintptr_t> serial{0};
        return reinterpret_cast<ConnectionHandle>(++serial);
    }

    std::unique_ptr<DriverConnection> driver_;
    ConnectionHandle handle_;
    std::mutex mutex_;
};

}  // namespace db
