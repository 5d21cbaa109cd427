#pragma once

#include "db/sqlite/NlsSettings.h"

struct sqlite3;

namespace db::sqlite {

// Registers what CAST becomes: ora_cast_number(x, precision, scale),
// ora_cast_text_num / ora_cast_text_date(x, length, 'CHAR' or 'VARCHAR2') and
// ora_cast_date(x). Texts convert with the session's settings.
void registerOracleCastFunctions(sqlite3* db, const NlsSettings& nls);

}  // namespace db::sqlite
