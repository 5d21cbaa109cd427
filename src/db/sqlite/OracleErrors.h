#pragma once

#include <string>
#include <string_view>

#include "db/Exceptions.h"
#include "db/sqlite/OracleError.h"

struct sqlite3;

namespace db::sqlite {

// SQLite's failure as Oracle reports it. `db` is asked for constraint names;
// the result never quotes the statement, which may hold a password.
DatabaseError oracleErrorFromSqlite(sqlite3* db, int extendedCode, const std::string& message);

// The connection's most recent failure, as above.
DatabaseError lastOracleError(sqlite3* db);

}  // namespace db::sqlite
