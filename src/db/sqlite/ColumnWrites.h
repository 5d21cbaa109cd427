#pragma once

#include "db/sqlite/NlsSettings.h"

struct sqlite3;

namespace db::sqlite {

// The functions a translated INSERT or UPDATE wraps each written value in, so
// a column stores only what its Oracle type holds:
//   ora_put_number(v, precision, scale): rounds to the scale; ORA-01438 past
//     the precision; ORA-01722 for a text that is not a number;
//   ora_put_text(v, length, inCharacters, schema, table, column): ORA-12899
//     past the length;
//   ora_put_date(v): a text is read with the session's date format.
// A NULL precision, scale or length sets no limit.
void registerColumnWriteFunctions(sqlite3* db, const NlsSettings& nls);

}  // namespace db::sqlite
