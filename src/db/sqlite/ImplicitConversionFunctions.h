#pragma once

#include <span>

#include "db/sqlite/OracleFunctionCall.h"

namespace db::sqlite {

// The implicit conversions the translator writes where Oracle converts a value
// to the type its context needs: ora_as_number, ora_as_date, ora_as_text (a
// number or text) and ora_date_text (a date).
std::span<const ScalarFunction> implicitConversionFunctions();

}  // namespace db::sqlite
