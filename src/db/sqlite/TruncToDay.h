#pragma once

#include <string_view>

#include "db/sqlite/SqlParser.h"

namespace db::sqlite {

// TRUNC(x) or TRUNC(x, 'DD'): x's day at midnight when x is a date.
bool isTruncToDay(const ast::Expr& e);

// The comparison that holds with its sides swapped (a < b is b > a).
std::string_view mirroredComparison(std::string_view op);

}  // namespace db::sqlite
