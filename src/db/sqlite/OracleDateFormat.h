#pragma once

#include "db/sqlite/OracleDate.h"

#include <string>
#include <string_view>

namespace db::sqlite {

// TO_CHAR and TO_DATE with Oracle date models: D, DD, DDD, DY, DAY, W, WW, IW,
// MM, MON, MONTH, RM, Q, Y, YY, YYY, YYYY, SYYYY, RR, RRRR, YEAR, CC, J, HH,
// HH12, HH24, MI, SS, SSSSS, AM/PM, A.M./P.M., AD/BC, A.D./B.C., the TH, SP,
// SPTH and THSP suffixes, FM, FX, "quoted text" and the punctuation
// / - : . , ; and blank. Names are in the NLS date language given.

// Unknown model elements raise ORA-01821.
std::string toCharDate(double date, std::string_view model, std::string_view language = "AMERICAN");

inline constexpr std::string_view kDefaultDateModel = "DD/MM/YYYY HH24:MI:SS";

// Parses like Oracle outside FX mode: any non-alphanumeric character matches
// a punctuation of the model and may be left out, numbers may have fewer
// digits, MM also takes a month name, YY and RR four-digit years, and the input
// may end early. Under FX the text must match the model exactly. The year and
// month left out default to today's, the day to 1, the time to midnight.
double toDate(std::string_view text, std::string_view model, const CivilDate& today,
              std::string_view language = "AMERICAN");

}  // namespace db::sqlite
