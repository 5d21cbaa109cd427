#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "db/sqlite/StatementHandle.h"

struct sqlite3;

namespace db::sqlite {

class ServerObjects;

// The sequences of one connection. Values live in the database file
// (ORA_SEQUENCES); the connection remembers the last value it handed out, so
// a rolled-back transaction never makes a value come round again.
class Sequences {
public:
    // Creates ORA_SEQUENCES in the main database when missing.
    Sequences(sqlite3* db, const ServerObjects& objects);

    // NEXTVAL: the new value, unique and increasing.
    int64_t next(const std::string& fullName);
    // CURRVAL: the last value NEXTVAL gave this session.
    int64_t current(const std::string& fullName) const;

private:
    sqlite3* db_;
    const ServerObjects& objects_;
    StatementHandle advance_;
    StatementHandle create_;
    StatementHandle store_;
    std::unordered_map<std::string, int64_t> lastIssued_;

    bool advance(const std::string& name, int64_t& value, int64_t& increment);
    int64_t create(const std::string& name);
    void store(const std::string& name, int64_t value);
};

}  // namespace db::sqlite
