#pragma once

#include "db/sqlite/OracleDate.h"

#include <string>
#include <string_view>

namespace db::sqlite {

// TO_CHAR and TO_DATE with Oracle date models: DD, MM, YY, YYYY, RR, RRRR, HH,
// HH12, HH24, MI, SS, D, DDD, DY, DAY, MON, MONTH (English names), AM, PM, FM,
// "quoted text" and the punctuation / - : . , ; and blank.

// This plant's session date format: 'DD/MM/YYYY', with ' HH24:MI:SS' when the
// date has a time of day.
std::string toCharDate(double date);
// Unknown model elements raise ORA-01821.
std::string toCharDate(double date, std::string_view model);

inline constexpr std::string_view kDefaultDateModel = "DD/MM/YYYY HH24:MI:SS";

// Parses like Oracle outside FX mode: punctuation matches any punctuation,
// numbers may have fewer digits, and the input may end early; the year and
// month left out default to today's, the day to 1, the time to midnight.
double toDate(std::string_view text, std::string_view model, const CivilDate& today);

}  // namespace db::sqlite
