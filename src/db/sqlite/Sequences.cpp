#include "db/sqlite/Sequences.h"

#include <sqlite3.h>

#include <algorithm>
#include <utility>

#include "db/Tokenizer.h"
#include "db/sqlite/OracleErrors.h"
#include "db/sqlite/ServerObjects.h"

namespace db::sqlite {

namespace {

constexpr int kBusyTimeoutMs = 5000;

StatementHandle prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) != SQLITE_OK) {
        throw lastOracleError(db);
    }
    return StatementHandle(stmt);
}

void run(sqlite3* db, const char* sql) {
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        throw lastOracleError(db);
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

void bindName(sqlite3_stmt* stmt, const std::string& name) {
    sqlite3_bind_text(stmt, 1, name.data(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
}

std::string bareName(const std::string& fullName) {
    size_t dot = fullName.rfind('.');
    return dot == std::string::npos ? fullName : fullName.substr(dot + 1);
}

}  // namespace

// ORA_SEQUENCES as one connection reads and writes it.
class Sequences::Store {
public:
    Store(sqlite3* db, bool owned) : db_(db), owned_(owned) {
        advance_ = prepare(db,
                           "UPDATE main.ORA_SEQUENCES SET LAST_VALUE = LAST_VALUE + INCREMENT_BY "
                           "* ?2 WHERE NAME = ?1 RETURNING LAST_VALUE, INCREMENT_BY");
        keep_ = prepare(db,
                        "INSERT INTO main.ORA_SEQUENCES(NAME, LAST_VALUE, INCREMENT_BY) "
                        "VALUES (?1, ?2, ?3) ON CONFLICT(NAME) DO UPDATE SET "
                        "LAST_VALUE = max(LAST_VALUE, excluded.LAST_VALUE)");
    }
    ~Store() {
        advance_ = StatementHandle();
        keep_ = StatementHandle();
        if (owned_)
            sqlite3_close_v2(db_);
    }
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    sqlite3* db() const { return db_; }

    // The last of the next `count` values, or of `count` values from the start
    // value for a sequence never used in the file.
    Taken advance(const std::string& name, int64_t start, int64_t count = 1) {
        sqlite3_stmt* stmt = advance_.get();
        ResetOnExit reset(stmt);
        bindName(stmt, name);
        sqlite3_bind_int64(stmt, 2, count);
        if (stepOnce(db_, stmt) != SQLITE_ROW) {
            keep(name, {start + count - 1, 1});
            return {start + count - 1, 1};
        }
        Taken taken{sqlite3_column_int64(stmt, 0), sqlite3_column_int64(stmt, 1)};
        // RETURNING applies the change only once the statement has run to its end.
        while (stepOnce(db_, stmt) == SQLITE_ROW) {
        }
        return taken;
    }

    // Makes sure the file's last value is at least `taken`.
    void keep(const std::string& name, const Taken& taken) {
        sqlite3_stmt* stmt = keep_.get();
        ResetOnExit reset(stmt);
        bindName(stmt, name);
        sqlite3_bind_int64(stmt, 2, taken.value);
        sqlite3_bind_int64(stmt, 3, taken.increment);
        stepOnce(db_, stmt);
    }

private:
    sqlite3* db_;
    bool owned_;
    StatementHandle advance_;
    StatementHandle keep_;
};

Sequences::Sequences(sqlite3* db, const ServerObjects& objects, std::string file)
    : db_(db), objects_(objects), file_(std::move(file)) {
    run(db,
        "CREATE TABLE IF NOT EXISTS main.ORA_SEQUENCES(NAME TEXT PRIMARY KEY, "
        "LAST_VALUE INTEGER, INCREMENT_BY INTEGER)");
    main_ = std::make_unique<Store>(db, false);
}

Sequences::~Sequences() = default;

int64_t Sequences::next(const std::string& fullName, SequenceRow row) {
    const std::string name = upperAscii(fullName);
    auto issued = issued_.find(name);
    if (issued != issued_.end() && issued->second.row == row)
        return issued->second.value;
    Taken taken = take(name);
    // This session never hands a value out twice, whatever became of the file.
    if (issued != issued_.end() && taken.value <= issued->second.value) {
        taken.value = issued->second.value + taken.increment;
        main_->keep(name, taken);
    }
    issued_[name] = {taken.value, row};
    return taken.value;
}

int64_t Sequences::current(const std::string& fullName) const {
    const std::string name = upperAscii(fullName);
    auto issued = issued_.find(name);
    if (issued == issued_.end()) {
        throw oracleError(
            8002, "sequence " + bareName(name) + ".CURRVAL is not yet defined in this session");
    }
    return issued->second.value;
}

Sequences::Taken Sequences::take(const std::string& name) {
    const int64_t* start = objects_.sequenceStart(name);
    if (start == nullptr)
        throw oracleError(2289, "sequence does not exist");
    if (!file_.empty() && sqlite3_txn_state(db_, "main") == SQLITE_TXN_NONE) {
        Taken taken;
        if (takeCached(name, taken))
            return taken;
        const int64_t count = objects_.sequenceCache(name);
        Store& side = sideStore();
        run(side.db(), "BEGIN IMMEDIATE");
        try {
            taken = side.advance(name, *start, count);
            run(side.db(), "COMMIT");
            if (count > 1) {
                const int64_t first = taken.value - taken.increment * (count - 1);
                cached_[name] = {first + taken.increment, taken.value, taken.increment};
                taken.value = first;
            }
            return taken;
        } catch (...) {
            sqlite3_exec(side.db(), "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
    }
    // The connection holds or may take the file's write lock: nobody else
    // takes a value before its transaction ends.
    Taken taken = main_->advance(name, *start);
    Taken& kept = taken_[name];
    kept = {std::max(kept.value, taken.value), taken.increment};
    return taken;
}

// A value of the block this connection reserved, while any is left.
bool Sequences::takeCached(const std::string& name, Taken& taken) {
    auto cached = cached_.find(name);
    if (cached == cached_.end())
        return false;
    Reserved& reserved = cached->second;
    const bool used =
        reserved.increment > 0 ? reserved.next > reserved.last : reserved.next < reserved.last;
    if (used) {
        cached_.erase(cached);
        return false;
    }
    taken = {reserved.next, reserved.increment};
    reserved.next += reserved.increment;
    return true;
}

void Sequences::keepTaken() {
    // Outside a transaction each write commits, and a commit forgets taken_.
    const std::map<std::string, Taken> taken = taken_;
    for (const auto& [name, value] : taken)
        main_->keep(name, value);
}

Sequences::Store& Sequences::sideStore() {
    if (!side_) {
        sqlite3* side = nullptr;
        const int rc = sqlite3_open_v2(file_.c_str(), &side,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
        if (rc != SQLITE_OK) {
            DatabaseError error = side ? lastOracleError(side) : oracleError(600, "out of memory");
            sqlite3_close_v2(side);
            throw error;
        }
        sqlite3_extended_result_codes(side, 1);
        sqlite3_busy_timeout(side, kBusyTimeoutMs);
        try {
            side_ = std::make_unique<Store>(side, true);
        } catch (...) {
            sqlite3_close_v2(side);
            throw;
        }
    }
    return *side_;
}

}  // namespace db::sqlite
