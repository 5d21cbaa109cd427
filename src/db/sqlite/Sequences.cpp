#include "db/sqlite/Sequences.h"

#include <sqlite3.h>

#include "db/Tokenizer.h"
#include "db/sqlite/OracleErrors.h"
#include "db/sqlite/ServerObjects.h"

namespace db::sqlite {

namespace {

StatementHandle prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) != SQLITE_OK) {
        throw lastOracleError(db);
    }
    return StatementHandle(stmt);
}

// Leaves the statement ready for its next use however the current one ends.
class ResetOnExit {
public:
    explicit ResetOnExit(sqlite3_stmt* stmt) : stmt_(stmt) {}
    ~ResetOnExit() { sqlite3_reset(stmt_); }
    ResetOnExit(const ResetOnExit&) = delete;
    ResetOnExit& operator=(const ResetOnExit&) = delete;

private:
    sqlite3_stmt* stmt_;
};

int stepOnce(sqlite3* db, sqlite3_stmt* stmt) {
    int rc = sqlite3_step(stmt);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        throw lastOracleError(db);
    return rc;
}

std::string bareName(const std::string& fullName) {
    size_t dot = fullName.rfind('.');
    return dot == std::string::npos ? fullName : fullName.substr(dot + 1);
}

}  // namespace

Sequences::Sequences(sqlite3* db, const ServerObjects& objects) : db_(db), objects_(objects) {
    if (sqlite3_exec(db,
                     "CREATE TABLE IF NOT EXISTS main.ORA_SEQUENCES(NAME TEXT PRIMARY KEY, "
                     "LAST_VALUE INTEGER, INCREMENT_BY INTEGER)",
                     nullptr, nullptr, nullptr) != SQLITE_OK) {
        throw lastOracleError(db);
    }
    advance_ = prepare(db,
                       "UPDATE main.ORA_SEQUENCES SET LAST_VALUE = LAST_VALUE + INCREMENT_BY "
                       "WHERE NAME = ?1 RETURNING LAST_VALUE, INCREMENT_BY");
    create_ = prepare(
        db, "INSERT INTO main.ORA_SEQUENCES(NAME, LAST_VALUE, INCREMENT_BY) VALUES (?1, ?2, 1)");
    store_ = prepare(db, "UPDATE main.ORA_SEQUENCES SET LAST_VALUE = ?2 WHERE NAME = ?1");
}

int64_t Sequences::next(const std::string& fullName) {
    const std::string name = upperAscii(fullName);
    int64_t value = 0;
    int64_t increment = 1;
    if (!advance(name, value, increment))
        value = create(name);
    auto issued = lastIssued_.find(name);
    if (issued != lastIssued_.end() && value <= issued->second) {
        value = issued->second + increment;
        store(name, value);
    }
    lastIssued_[name] = value;
    return value;
}

int64_t Sequences::current(const std::string& fullName) const {
    const std::string name = upperAscii(fullName);
    auto issued = lastIssued_.find(name);
    if (issued == lastIssued_.end()) {
        throw oracleError(
            8002, "sequence " + bareName(name) + ".CURRVAL is not yet defined in this session");
    }
    return issued->second;
}

bool Sequences::advance(const std::string& name, int64_t& value, int64_t& increment) {
    sqlite3_stmt* stmt = advance_.get();
    ResetOnExit reset(stmt);
    sqlite3_bind_text(stmt, 1, name.data(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
    if (stepOnce(db_, stmt) != SQLITE_ROW)
        return false;
    value = sqlite3_column_int64(stmt, 0);
    increment = sqlite3_column_int64(stmt, 1);
    // RETURNING applies the change only once the statement has run to its end.
    while (stepOnce(db_, stmt) == SQLITE_ROW) {
    }
    return true;
}

int64_t Sequences::create(const std::string& name) {
    const int64_t* start = objects_.sequenceStart(name);
    if (start == nullptr)
        throw oracleError(2289, "sequence does not exist");
    sqlite3_stmt* stmt = create_.get();
    ResetOnExit reset(stmt);
    sqlite3_bind_text(stmt, 1, name.data(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int64(stmt, 2, *start);
    stepOnce(db_, stmt);
    return *start;
}

void Sequences::store(const std::string& name, int64_t value) {
    sqlite3_stmt* stmt = store_.get();
    ResetOnExit reset(stmt);
    sqlite3_bind_text(stmt, 1, name.data(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int64(stmt, 2, value);
    stepOnce(db_, stmt);
}

}  // namespace db::sqlite
