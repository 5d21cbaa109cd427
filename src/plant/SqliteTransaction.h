#pragma once

struct sqlite3;

namespace plant {

// An immediate write transaction that rolls back unless committed.
class SqliteTransaction {
public:
    explicit SqliteTransaction(sqlite3* db);
    ~SqliteTransaction();
    SqliteTransaction(const SqliteTransaction&) = delete;
    SqliteTransaction& operator=(const SqliteTransaction&) = delete;

    void commit();

private:
    sqlite3* db_;
    bool open_ = true;
};

}  // namespace plant
