#pragma once

#include <string>
#include <string_view>

#include "db/sqlite/NlsSettings.h"
#include "db/sqlite/OracleDate.h"

namespace db::sqlite {

// Oracle's implicit conversions between numbers, texts and dates, as the
// session's national-language settings make them.

// 1.5 -> "1.5", or "1,5" when the decimal character is ','.
std::string numberAsText(double value, const NlsSettings& nls);
// A number written with the session's decimal character and no group
// characters; anything else raises ORA-01722.
double textAsNumber(std::string_view text, const NlsSettings& nls);

std::string dateAsText(double date, const NlsSettings& nls);
double textAsDate(std::string_view text, const NlsSettings& nls, const CivilDate& today);

}  // namespace db::sqlite
