#pragma once

#include "db/sqlite/NlsSettings.h"

struct sqlite3;

namespace db::sqlite {

// Registers the Oracle built-in functions the translator maps onto (ora_*)
// on a connection; they read the connection's settings, which must outlive it.
void registerOracleFunctions(sqlite3* db, const NlsSettings& nls);

}  // namespace db::sqlite
