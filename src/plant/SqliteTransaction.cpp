#include "plant/SqliteTransaction.h"

#include <sqlite3.h>

#include "plant/SqliteStatement.h"

namespace plant {

SqliteTransaction::SqliteTransaction(sqlite3* db) : db_(db) {
    execSql(db_, "BEGIN IMMEDIATE");
}

SqliteTransaction::~SqliteTransaction() {
    if (open_)
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
}

void SqliteTransaction::commit() {
    execSql(db_, "COMMIT");
    open_ = false;
}

}  // namespace plant
