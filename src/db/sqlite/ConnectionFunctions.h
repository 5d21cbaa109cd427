#pragma once

struct sqlite3;

namespace db::sqlite {

class SqliteConnection;

// Registers the SQL functions that need the connection's session: ora_sysdate,
// ora_user, ora_nextval, ora_currval, ora_call and ora_pkgvar.
void registerConnectionFunctions(sqlite3* db, SqliteConnection& connection);

// Local time in whole seconds as a day count since 30 Dec 1899.
double localNowInDays();

}  // namespace db::sqlite
