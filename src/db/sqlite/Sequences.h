#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include "db/sqlite/StatementHandle.h"

struct sqlite3;

namespace db::sqlite {

class ServerObjects;

// The row a NEXTVAL belongs to: the step of the statement producing it and,
// where one step writes many rows, the row's own key.
struct SequenceRow {
    uint64_t step = 0;
    int64_t key = 0;
    bool operator==(const SequenceRow&) const = default;
};

// The sequences of one connection. Values live in the database file
// (ORA_SEQUENCES) and, as in Oracle, outside the caller's transaction: with no
// transaction of its own on the file the connection takes them on a side
// connection that commits at once; inside one it already holds the file's
// only write lock and writes them there, and any rollback writes them again.
class Sequences {
public:
    // Creates ORA_SEQUENCES in the main database when missing. `file` is the
    // database file other connections can open; empty for a memory database.
    Sequences(sqlite3* db, const ServerObjects& objects, std::string file);
    ~Sequences();

    // NEXTVAL: a new value, unique and increasing, once per row.
    int64_t next(const std::string& fullName, SequenceRow row);
    // CURRVAL: the last value NEXTVAL gave this session.
    int64_t current(const std::string& fullName) const;

    // The transaction of the main connection has committed its values.
    void committed() { taken_.clear(); }
    // Writes again the values taken in a transaction that was rolled back.
    void keepTaken();

private:
    struct Issued {
        int64_t value = 0;
        SequenceRow row;
    };
    struct Taken {
        int64_t value = 0;
        int64_t increment = 1;
    };
    class Store;

    sqlite3* db_;
    const ServerObjects& objects_;
    std::string file_;
    std::unique_ptr<Store> main_;
    std::unique_ptr<Store> side_;
    std::unordered_map<std::string, Issued> issued_;
    std::map<std::string, Taken> taken_;
    // Values reserved for this connection and not handed out yet.
    struct Reserved {
        int64_t next = 0;
        int64_t last = 0;
        int64_t increment = 1;
    };
    std::unordered_map<std::string, Reserved> cached_;

    Taken take(const std::string& name);
    bool takeCached(const std::string& name, Taken& taken);
    Store& sideStore();
};

}  // namespace db::sqlite
