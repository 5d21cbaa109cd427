#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "db/Connection.h"
#include "db/Driver.h"

namespace db {

class Database;

// Compares names in any letter case (database and driver names).
struct NameLess {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const;
};

// The process-wide engine session: drivers by name, named databases, and the
// registry of live connections it handed out. The driver "ORACLE" is the
// embedded SQLite database with the Oracle dialect.
class Engine {
public:
    static Engine& global();

    void addDriver(const std::string& name, std::shared_ptr<Driver> driver);

    // Opens a connection of the named driver and registers it, so that its
    // handle can later be attached to a database.
    std::shared_ptr<Connection> openConnection(std::string_view driverName,
                                               const ConnectParams& params);
    // The live connection behind a handle this engine handed out; raises
    // DatabaseError for anything else, without touching the pointer.
    std::shared_ptr<Connection> adopt(ConnectionHandle handle);

    // Creates and registers a named database; raises DatabaseError when the
    // name (in any letter case) is taken.
    std::shared_ptr<Database> createDatabase(const std::string& name);
    // Closes and unregisters it.
    void dropDatabase(std::string_view name);
    std::shared_ptr<Database> findDatabase(std::string_view name);
    // Raises DatabaseError "Unknown database: NAME" when there is none.
    std::shared_ptr<Database> database(std::string_view name);

private:
    Engine();
    std::mutex mutex_;
    std::map<std::string, std::shared_ptr<Driver>, NameLess> drivers_;
    std::map<std::string, std::shared_ptr<Database>, NameLess> databases_;
    std::map<ConnectionHandle, std::weak_ptr<Connection>> connections_;
};

}  // namespace db
