#pragma once

#include <span>

#include "db/sqlite/OracleFunctionCall.h"

namespace db::sqlite {

// + - * / on numbers and dates as Oracle's decimal NUMBER and DATE give them:
// ora_add, ora_sub, ora_mul, ora_div, ora_chain (a chain of them), ora_date_add,
// ora_date_sub, ora_date_diff, and ora_decimal for the totals of SUM and AVG.
std::span<const ScalarFunction> arithmeticFunctions();

}  // namespace db::sqlite
