#pragma once

#include <ostream>
#include <string>

#include "db/Driver.h"

namespace plantdb {

// A number in plain decimal form with a full stop and no trailing zeros
// (1, 2.5, -3), never in scientific form.
std::string plainNumber(double value);

// Rows tab-separated under a header line of the column names; dates as
// dd/mm/yyyy hh:nn:ss, null as an empty cell.
void printResult(const db::StatementResult& result, std::ostream& out);

}  // namespace plantdb
