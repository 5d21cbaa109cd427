#include "db/sqlite/OracleDateFormat.h"

#include "db/sqlite/OracleError.h"

#include <array>
#include <cctype>
#include <cmath>
#include <optional>
#include <vector>

namespace db::sqlite {

namespace {

enum class Element {
    Literal,
    FillMode,
    Day,
    DayOfYear,
    DayOfWeek,
    DayName,
    DayAbbreviation,
    Month,
    MonthAbbreviation,
    MonthName,
    Year2,
    Year4,
    RoundYear2,
    RoundYear4,
    Hour12,
    Hour24,
    Minute,
    Second,
    Meridian,
};

struct Token {
    Element element;
    std::string text;  // the literal, or the element as written (its letter case matters)
};

struct Keyword {
    std::string_view name;
    Element element;
};

// Longest names first, so "DDD" wins over "DD" and "D".
constexpr std::array kKeywords = {
    Keyword{"MONTH", Element::MonthName},    Keyword{"YYYY", Element::Year4},
    Keyword{"RRRR", Element::RoundYear4},    Keyword{"HH24", Element::Hour24},
    Keyword{"HH12", Element::Hour12},        Keyword{"DDD", Element::DayOfYear},
    Keyword{"DAY", Element::DayName},        Keyword{"MON", Element::MonthAbbreviation},
    Keyword{"AM", Element::Meridian},        Keyword{"PM", Element::Meridian},
    Keyword{"FM", Element::FillMode},        Keyword{"YY", Element::Year2},
    Keyword{"RR", Element::RoundYear2},      Keyword{"HH", Element::Hour12},
    Keyword{"MM", Element::Month},           Keyword{"MI", Element::Minute},
    Keyword{"SS", Element::Second},          Keyword{"DD", Element::Day},
    Keyword{"DY", Element::DayAbbreviation}, Keyword{"D", Element::DayOfWeek},
};

constexpr std::array<std::string_view, 12> kMonthNames = {
    "JANUARY", "FEBRUARY", "MARCH",     "APRIL",   "MAY",      "JUNE",
    "JULY",    "AUGUST",   "SEPTEMBER", "OCTOBER", "NOVEMBER", "DECEMBER"};
constexpr std::array<std::string_view, 7> kDayNames = {"SUNDAY",   "MONDAY", "TUESDAY", "WEDNESDAY",
                                                       "THURSDAY", "FRIDAY", "SATURDAY"};
constexpr std::size_t kLongestName = 9;

bool startsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (std::toupper(static_cast<unsigned char>(text[i])) !=
            std::toupper(static_cast<unsigned char>(prefix[i])))
            return false;
    }
    return true;
}

bool isPunctuation(char c) {
    return std::string_view("/-:.,; ").find(c) != std::string_view::npos;
}

DatabaseError unknownElement() {
    return oracleError(1821, "date format not recognized");
}

std::vector<Token> parseModel(std::string_view model) {
    std::vector<Token> tokens;
    std::size_t i = 0;
    while (i < model.size()) {
        const std::string_view rest = model.substr(i);
        if (isPunctuation(rest[0])) {
            tokens.push_back({Element::Literal, std::string(1, rest[0])});
            ++i;
            continue;
        }
        if (rest[0] == '"') {
            const std::size_t close = rest.find('"', 1);
            if (close == std::string_view::npos)
                throw unknownElement();
            tokens.push_back({Element::Literal, std::string(rest.substr(1, close - 1))});
            i += close + 1;
            continue;
        }
        const Keyword* match = nullptr;
        for (const Keyword& k : kKeywords) {
            if (startsWithIgnoringCase(rest, k.name)) {
                match = &k;
                break;
            }
        }
        if (match == nullptr)
            throw unknownElement();
        tokens.push_back({match->element, std::string(rest.substr(0, match->name.size()))});
        i += match->name.size();
    }
    return tokens;
}

// Names follow the element's letter case: MON -> JAN, Mon -> Jan, mon -> jan.
std::string inCaseOf(std::string_view written, std::string_view name) {
    const bool lowerFirst = std::islower(static_cast<unsigned char>(written[0]));
    const bool lowerSecond =
        written.size() > 1 && std::islower(static_cast<unsigned char>(written[1]));
    std::string result(name);
    for (std::size_t i = 0; i < result.size(); ++i) {
        if (lowerFirst || (i > 0 && lowerSecond))
            result[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(result[i])));
    }
    return result;
}

std::string number(int value, int width, bool fill) {
    std::string digits = std::to_string(value);
    if (!fill && static_cast<int>(digits.size()) < width)
        digits.insert(0, width - digits.size(), '0');
    return digits;
}

std::string name(std::string_view written, std::string_view fullName, bool abbreviated, bool fill) {
    std::string text = inCaseOf(written, abbreviated ? fullName.substr(0, 3) : fullName);
    if (!abbreviated && !fill)
        text.resize(kLongestName, ' ');
    return text;
}

int hour12(int hour) {
    return hour % 12 == 0 ? 12 : hour % 12;
}

}  // namespace

std::string toCharDate(double date) {
    const DateTimeParts parts = splitDateTime(date);
    return toCharDate(date, parts.secondOfDay() == 0 ? "DD/MM/YYYY" : kDefaultDateModel);
}

std::string toCharDate(double date, std::string_view model) {
    const DateTimeParts p = splitDateTime(date);
    const std::string_view monthName = kMonthNames[p.date.month - 1];
    const std::string_view dayName = kDayNames[dayOfWeek(date) - 1];
    bool fill = false;
    std::string out;
    for (const Token& t : parseModel(model)) {
        switch (t.element) {
            case Element::Literal:
                out += t.text;
                break;
            case Element::FillMode:
                fill = !fill;
                break;
            case Element::Day:
                out += number(p.date.day, 2, fill);
                break;
            case Element::DayOfYear:
                out += number(dayOfYear(p.date), 3, fill);
                break;
            case Element::DayOfWeek:
                out += number(dayOfWeek(date), 1, fill);
                break;
            case Element::DayName:
                out += name(t.text, dayName, false, fill);
                break;
            case Element::DayAbbreviation:
                out += name(t.text, dayName, true, fill);
                break;
            case Element::Month:
                out += number(p.date.month, 2, fill);
                break;
            case Element::MonthAbbreviation:
                out += name(t.text, monthName, true, fill);
                break;
            case Element::MonthName:
                out += name(t.text, monthName, false, fill);
                break;
            case Element::Year2:
            case Element::RoundYear2:
                out += number(p.date.year % 100, 2, fill);
                break;
            case Element::Year4:
            case Element::RoundYear4:
                out += number(p.date.year, 4, fill);
                break;
            case Element::Hour12:
                out += number(hour12(p.hour), 2, fill);
                break;
            case Element::Hour24:
                out += number(p.hour, 2, fill);
                break;
            case Element::Minute:
                out += number(p.minute, 2, fill);
                break;
            case Element::Second:
                out += number(p.second, 2, fill);
                break;
            case Element::Meridian:
                out += inCaseOf(t.text, p.hour < 12 ? "AM" : "PM");
                break;
        }
    }
    return out;
}

namespace {

// Reads a text against a parsed model, one element at a time.
class DateReader {
public:
    DateReader(std::string_view text, const CivilDate& today) : text_(text), today_(today) {}

    void read(const Token& token) {
        if (token.element == Element::FillMode)
            return;
        if (token.element == Element::Literal)
            return readLiteral(token.text);
        skipBlanks();
        if (atEnd())
            return;
        switch (token.element) {
            case Element::Day:
                day_ = readNumber(2, 1, 31, 1847, kDayRange);
                break;
            case Element::DayOfYear:
                dayOfYear_ = readNumber(3, 1, 366, 1848, kDayOfYearRange);
                break;
            case Element::DayOfWeek:
                readNumber(1, 1, 7, 1846, kDayOfWeekText);
                break;
            case Element::DayName:
            case Element::DayAbbreviation:
                readName(kDayNames, 1846, kDayOfWeekText);
                break;
            case Element::Month:
                month_ = readNumber(2, 1, 12, 1843, kMonthText);
                break;
            case Element::MonthAbbreviation:
            case Element::MonthName:
                month_ = readName(kMonthNames, 1843, kMonthText);
                break;
            case Element::Year2:
                year_ = centuryOfToday() + readNumber(2, 0, 99, 0, "");
                break;
            case Element::Year4:
                year_ = readNumber(4, 1, 9999, 1841, kYearRange);
                break;
            case Element::RoundYear2:
                year_ = roundYear(readNumber(2, 0, 99, 0, ""));
                break;
            case Element::RoundYear4:
                readRoundYear4();
                break;
            case Element::Hour12:
                hour_ = readNumber(2, 1, 12, 1849, kHour12Range) % 12;
                twelveHour_ = true;
                break;
            case Element::Hour24:
                hour_ = readNumber(2, 0, 23, 1850, kHour24Range);
                break;
            case Element::Minute:
                minute_ = readNumber(2, 0, 59, 1851, kMinuteRange);
                break;
            case Element::Second:
                second_ = readNumber(2, 0, 59, 1852, kSecondRange);
                break;
            case Element::Meridian:
                readMeridian();
                break;
            case Element::Literal:
            case Element::FillMode:
                break;
        }
    }

    double finish() {
        skipBlanks();
        if (!atEnd())
            throw oracleError(1830,
                              "date format picture ends before converting entire input string");
        DateTimeParts parts;
        parts.date = {year_.value_or(today_.year), month_.value_or(today_.month), day_.value_or(1)};
        if (dayOfYear_)
            parts.date = dateOfDayInYear(parts.date.year, *dayOfYear_);
        if (parts.date.day > daysInMonth(parts.date.year, parts.date.month))
            throw oracleError(1839, "date not valid for month specified");
        parts.hour = hour_ + (twelveHour_ && afternoon_ ? 12 : 0);
        parts.minute = minute_;
        parts.second = second_;
        return joinDateTime(parts);
    }

private:
    static constexpr const char* kDayRange = "day of month must be between 1 and last day of month";
    static constexpr const char* kDayOfYearRange =
        "day of year must be between 1 and 365 (366 for leap year)";
    static constexpr const char* kDayOfWeekText = "not a valid day of the week";
    static constexpr const char* kMonthText = "not a valid month";
    static constexpr const char* kYearRange =
        "(full) year must be between -4713 and +9999, and not be 0";
    static constexpr const char* kHour12Range = "hour must be between 1 and 12";
    static constexpr const char* kHour24Range = "hour must be between 0 and 23";
    static constexpr const char* kMinuteRange = "minutes must be between 0 and 59";
    static constexpr const char* kSecondRange = "seconds must be between 0 and 59";

    bool atEnd() const { return pos_ >= text_.size(); }
    char current() const { return text_[pos_]; }

    void skipBlanks() {
        while (!atEnd() && current() == ' ')
            ++pos_;
    }

    // Outside FX mode any punctuation stands for any other, and may be absent.
    void readLiteral(const std::string& literal) {
        if (atEnd())
            return;
        if (literal.size() == 1 && isPunctuation(literal[0])) {
            if (std::isalpha(static_cast<unsigned char>(current())))
                throw literalMismatch();
            if (!std::isdigit(static_cast<unsigned char>(current())))
                ++pos_;
            return;
        }
        if (!startsWithIgnoringCase(text_.substr(pos_), literal))
            throw literalMismatch();
        pos_ += literal.size();
    }

    static DatabaseError literalMismatch() {
        return oracleError(1861, "literal does not match format string");
    }

    int readDigits(int maxDigits, int* count) {
        int value = 0;
        *count = 0;
        while (*count < maxDigits && !atEnd() &&
               std::isdigit(static_cast<unsigned char>(current()))) {
            value = value * 10 + (current() - '0');
            ++pos_;
            ++*count;
        }
        if (*count == 0)
            throw oracleError(1858,
                              "a non-numeric character was found where a numeric was expected");
        return value;
    }

    int readNumber(int maxDigits, int low, int high, int code, const char* rangeText) {
        int count = 0;
        const int value = readDigits(maxDigits, &count);
        if (value < low || value > high)
            throw oracleError(code, rangeText);
        return value;
    }

    template <std::size_t N>
    int readName(const std::array<std::string_view, N>& names, int code, const char* text) {
        const std::string_view rest = text_.substr(pos_);
        for (std::size_t abbreviate = 0; abbreviate < 2; ++abbreviate) {
            for (std::size_t i = 0; i < N; ++i) {
                const std::string_view candidate = abbreviate ? names[i].substr(0, 3) : names[i];
                if (startsWithIgnoringCase(rest, candidate)) {
                    pos_ += candidate.size();
                    return static_cast<int>(i) + 1;
                }
            }
        }
        throw oracleError(code, text);
    }

    void readMeridian() {
        const std::string_view rest = text_.substr(pos_);
        for (std::string_view m : {"A.M.", "P.M.", "AM", "PM"}) {
            if (startsWithIgnoringCase(rest, m)) {
                afternoon_ = std::toupper(static_cast<unsigned char>(m[0])) == 'P';
                pos_ += m.size();
                return;
            }
        }
        throw oracleError(1855, "AM/A.M. or PM/P.M. required");
    }

    void readRoundYear4() {
        int count = 0;
        const int value = readDigits(4, &count);
        if (count <= 2) {
            year_ = roundYear(value);
        } else if (value == 0) {
            throw oracleError(1841, kYearRange);
        } else {
            year_ = value;
        }
    }

    int centuryOfToday() const { return today_.year / 100 * 100; }

    // RR: two-digit years pick the century that keeps the date nearest today.
    int roundYear(int twoDigits) const {
        const bool todayInFirstHalf = today_.year % 100 < 50;
        int century = centuryOfToday();
        if (twoDigits < 50 && !todayInFirstHalf)
            century += 100;
        if (twoDigits >= 50 && todayInFirstHalf)
            century -= 100;
        return century + twoDigits;
    }

    static CivilDate dateOfDayInYear(int year, int day) {
        if (day > (isLeapYear(year) ? 366 : 365))
            throw oracleError(1848, kDayOfYearRange);
        return civilFromDays(daysFromCivil(year, 1, 1) + day - 1);
    }

    std::string_view text_;
    CivilDate today_;
    std::size_t pos_ = 0;
    std::optional<int> year_;
    std::optional<int> month_;
    std::optional<int> day_;
    std::optional<int> dayOfYear_;
    int hour_ = 0;
    int minute_ = 0;
    int second_ = 0;
    bool twelveHour_ = false;
    bool afternoon_ = false;
};

}  // namespace

double toDate(std::string_view text, std::string_view model, const CivilDate& today) {
    DateReader reader(text, today);
    for (const Token& t : parseModel(model))
        reader.read(t);
    return reader.finish();
}

}  // namespace db::sqlite
