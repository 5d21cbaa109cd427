#pragma once

#include "db/sqlite/NlsSettings.h"

#include <string>
#include <string_view>

struct sqlite3;

namespace db::sqlite {

// INITCAP: each word starts with a capital and goes on in small letters; words
// are runs of letters and digits.
std::string initcapText(std::string_view text);
// TRANSLATE: each character of `from` becomes the one at its place in `to`, or
// goes when `to` is shorter.
std::string translateText(std::string_view text, std::string_view from, std::string_view to);
// SOUNDEX: a letter and three digits; empty when the text has no letter.
std::string soundexText(std::string_view text);

// Registers ora_initcap, ora_nls_upper, ora_nls_lower, ora_ascii, ora_translate,
// ora_soundex, ora_lengthb and ora_trim_from.
void registerOracleCharacterFunctions(sqlite3* db, const NlsSettings& nls);

}  // namespace db::sqlite
