#pragma once

#include "db/sqlite/NlsSettings.h"

struct sqlite3;

namespace db::sqlite {

// Registers NEXT_DAY (day names in the session's date language) and EXTRACT
// (ora_next_day, ora_extract).
void registerOracleDateFunctions(sqlite3* db, const NlsSettings& nls);

}  // namespace db::sqlite
