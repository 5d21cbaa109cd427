#pragma once

#include "db/sqlite/NlsSettings.h"

struct sqlite3;

namespace db::sqlite {

// Registers SQRT, EXP, LN, LOG, REMAINDER, BITAND and the trigonometric and
// hyperbolic functions (ora_sqrt ... ora_tanh).
void registerOracleNumericFunctions(sqlite3* db, const NlsSettings& nls);

}  // namespace db::sqlite
