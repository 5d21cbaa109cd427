#pragma once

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
    explicit Connection(std::unique_ptr<DriverConnection> driver) : driver_(std::move(driver)) {}
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    DriverConnection& driver() { return *driver_; }
    std::mutex& mutex() { return mutex_; }
    ConnectionHandle handle() { return this; }

private:
    std::unique_ptr<DriverConnection> driver_;
    std::mutex mutex_;
};

}  // namespace db
