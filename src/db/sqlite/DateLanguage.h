#pragma once

#include <array>
#include <string_view>

namespace db::sqlite {

// Month and day names of an NLS date language, in capitals (UTF-8).
struct DateLanguage {
    std::string_view name;
    std::array<std::string_view, 12> months;
    std::array<std::string_view, 12> monthAbbreviations;
    std::array<std::string_view, 7> days;  // Sunday first
    std::array<std::string_view, 7> dayAbbreviations;
};

// AMERICAN (the default), ENGLISH, BRAZILIAN PORTUGUESE, SPANISH, in any letter
// case; null for a language the dialect does not know.
const DateLanguage* findDateLanguage(std::string_view name);

// The language of that name; an unknown one raises ORA-12702.
const DateLanguage& dateLanguage(std::string_view name);

}  // namespace db::sqlite
