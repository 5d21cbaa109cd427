#include "db/sqlite/SpelledNumber.h"

#include <array>
#include <string_view>

namespace db::sqlite {

namespace {

constexpr std::array<std::string_view, 20> kUnits = {
    "ZERO",     "ONE",     "TWO",     "THREE",     "FOUR",     "FIVE",    "SIX",
    "SEVEN",    "EIGHT",   "NINE",    "TEN",       "ELEVEN",   "TWELVE",  "THIRTEEN",
    "FOURTEEN", "FIFTEEN", "SIXTEEN", "SEVENTEEN", "EIGHTEEN", "NINETEEN"};
constexpr std::array<std::string_view, 10> kTens = {
    "", "", "TWENTY", "THIRTY", "FORTY", "FIFTY", "SIXTY", "SEVENTY", "EIGHTY", "NINETY"};

struct Scale {
    int64_t value;
    std::string_view name;
};
constexpr std::array<Scale, 3> kScales = {
    {{1000000000, "BILLION"}, {1000000, "MILLION"}, {1000, "THOUSAND"}}};

std::string belowThousand(int n) {
    std::string words;
    if (n >= 100) {
        words = std::string(kUnits[n / 100]) + " HUNDRED";
        n %= 100;
        if (n == 0)
            return words;
        words += ' ';
    }
    if (n < 20)
        return words + std::string(kUnits[n]);
    words += kTens[n / 10];
    if (n % 10 != 0)
        words += "-" + std::string(kUnits[n % 10]);
    return words;
}

// The ordinal of the last word: ONE -> FIRST, TWELVE -> TWELFTH, TWENTY -> TWENTIETH.
std::string ordinalOfWord(std::string_view word) {
    constexpr std::array<std::pair<std::string_view, std::string_view>, 6> kIrregular = {{
        {"ONE", "FIRST"},
        {"TWO", "SECOND"},
        {"THREE", "THIRD"},
        {"FIVE", "FIFTH"},
        {"EIGHT", "EIGHTH"},
        {"NINE", "NINTH"},
    }};
    for (const auto& [cardinal, ordinal] : kIrregular) {
        if (word == cardinal)
            return std::string(ordinal);
    }
    if (word == "TWELVE")
        return "TWELFTH";
    if (word.back() == 'Y')
        return std::string(word.substr(0, word.size() - 1)) + "IETH";
    return std::string(word) + "TH";
}

}  // namespace

std::string spelledNumber(int64_t n) {
    if (n < 0)
        return "MINUS " + spelledNumber(-n);
    if (n == 0)
        return std::string(kUnits[0]);
    std::string words;
    for (const Scale& scale : kScales) {
        if (n >= scale.value) {
            words += spelledNumber(n / scale.value) + " " + std::string(scale.name);
            n %= scale.value;
            if (n == 0)
                return words;
            words += ' ';
        }
    }
    return words + belowThousand(static_cast<int>(n));
}

std::string spelledOrdinal(int64_t n) {
    const std::string words = spelledNumber(n);
    const std::size_t lastStart = words.find_last_of(" -") + 1;
    return words.substr(0, lastStart) + ordinalOfWord(std::string_view(words).substr(lastStart));
}

std::string ordinalSuffix(int64_t n) {
    const int64_t lastTwo = (n < 0 ? -n : n) % 100;
    if (lastTwo >= 11 && lastTwo <= 13)
        return "TH";
    switch (lastTwo % 10) {
        case 1:
            return "ST";
        case 2:
            return "ND";
        case 3:
            return "RD";
        default:
            return "TH";
    }
}

}  // namespace db::sqlite
