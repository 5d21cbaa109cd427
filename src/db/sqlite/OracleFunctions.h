#pragma once

struct sqlite3;

namespace db::sqlite {

// Registers the Oracle built-in functions the translator maps onto (ora_*)
// on a connection.
void registerOracleFunctions(sqlite3* db);

}  // namespace db::sqlite
