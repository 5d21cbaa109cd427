#include "db/sqlite/OracleDateFormat.h"

#include "db/sqlite/DateLanguage.h"
#include "db/sqlite/OracleCharacterFunctions.h"
#include "db/sqlite/OracleError.h"
#include "db/sqlite/OracleText.h"
#include "db/sqlite/SpelledNumber.h"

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
    Exact,
    Day,
    DayOfYear,
    DayOfWeek,
    DayName,
    DayAbbreviation,
    Month,
    MonthAbbreviation,
    MonthName,
    RomanMonth,
    Year1,
    Year2,
    Year3,
    Year4,
    SignedYear4,
    RoundYear2,
    RoundYear4,
    YearName,
    Century,
    Quarter,
    WeekOfMonth,
    WeekOfYear,
    IsoWeek,
    Julian,
    Hour12,
    Hour24,
    Minute,
    Second,
    SecondOfDay,
    Meridian,
    MeridianDotted,
    Era,
    EraDotted,
};

struct Token {
    Element element;
    std::string text;  // the literal, or the element as written (its letter case matters)
    bool ordinal = false;
    bool spelled = false;
    bool lowerSuffix = false;
};

struct Keyword {
    std::string_view name;
    Element element;
    int width = 0;  // digits of a number element; 0 for the others
};

// Longest names first, so "DDD" wins over "DD" and "D".
constexpr std::array kKeywords = {
    Keyword{"SSSSS", Element::SecondOfDay, 5},
    Keyword{"SYYYY", Element::SignedYear4, 4},
    Keyword{"MONTH", Element::MonthName},
    Keyword{"A.M.", Element::MeridianDotted},
    Keyword{"P.M.", Element::MeridianDotted},
    Keyword{"A.D.", Element::EraDotted},
    Keyword{"B.C.", Element::EraDotted},
    Keyword{"YEAR", Element::YearName},
    Keyword{"YYYY", Element::Year4, 4},
    Keyword{"RRRR", Element::RoundYear4, 4},
    Keyword{"HH24", Element::Hour24, 2},
    Keyword{"HH12", Element::Hour12, 2},
    Keyword{"DDD", Element::DayOfYear, 3},
    Keyword{"DAY", Element::DayName},
    Keyword{"MON", Element::MonthAbbreviation},
    Keyword{"YYY", Element::Year3, 3},
    Keyword{"AM", Element::Meridian},
    Keyword{"PM", Element::Meridian},
    Keyword{"AD", Element::Era},
    Keyword{"BC", Element::Era},
    Keyword{"FM", Element::FillMode},
    Keyword{"FX", Element::Exact},
    Keyword{"YY", Element::Year2, 2},
    Keyword{"RR", Element::RoundYear2, 2},
    Keyword{"HH", Element::Hour12, 2},
    Keyword{"MM", Element::Month, 2},
    Keyword{"MI", Element::Minute, 2},
    Keyword{"SS", Element::Second, 2},
    Keyword{"DD", Element::Day, 2},
    Keyword{"DY", Element::DayAbbreviation},
    Keyword{"CC", Element::Century, 2},
    Keyword{"RM", Element::RomanMonth},
    Keyword{"IW", Element::IsoWeek, 2},
    Keyword{"WW", Element::WeekOfYear, 2},
    Keyword{"D", Element::DayOfWeek, 1},
    Keyword{"Y", Element::Year1, 1},
    Keyword{"Q", Element::Quarter, 1},
    Keyword{"W", Element::WeekOfMonth, 1},
    Keyword{"J", Element::Julian, 7},
};

constexpr std::array<std::string_view, 12> kRomanMonths = {"I",   "II",   "III", "IV", "V",  "VI",
                                                           "VII", "VIII", "IX",  "X",  "XI", "XII"};

// Julian day of 30 Dec 1899, the day count's origin.
constexpr int kJulianOfOrigin = 2415019;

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

bool isAlphanumeric(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0;
}

DatabaseError unknownElement() {
    return oracleError(1821, "date format not recognized");
}

const Keyword* keywordAt(std::string_view rest) {
    for (const Keyword& k : kKeywords) {
        if (startsWithIgnoringCase(rest, k.name))
            return &k;
    }
    return nullptr;
}

// TH, SP, SPTH and THSP after a number element.
std::size_t readSuffix(std::string_view rest, Token& token) {
    for (std::string_view suffix : {"SPTH", "THSP", "SP", "TH"}) {
        if (startsWithIgnoringCase(rest, suffix)) {
            token.spelled = suffix.find("SP") != std::string_view::npos;
            token.ordinal = suffix.find("TH") != std::string_view::npos;
            const std::size_t th = suffix.find("TH");
            token.lowerSuffix =
                token.ordinal && std::islower(static_cast<unsigned char>(rest[th])) != 0;
            return suffix.size();
        }
    }
    return 0;
}

std::vector<Token> parseModel(std::string_view model) {
    std::vector<Token> tokens;
    std::size_t i = 0;
    while (i < model.size()) {
        const std::string_view rest = model.substr(i);
        if (rest[0] == '"') {
            const std::size_t close = rest.find('"', 1);
            if (close == std::string_view::npos)
                throw unknownElement();
            tokens.push_back({Element::Literal, std::string(rest.substr(1, close - 1))});
            i += close + 1;
            continue;
        }
        if (const Keyword* match = keywordAt(rest)) {
            Token token{match->element, std::string(rest.substr(0, match->name.size()))};
            i += match->name.size();
            if (match->width > 0)
                i += readSuffix(model.substr(i), token);
            tokens.push_back(std::move(token));
            continue;
        }
        if (!isPunctuation(rest[0]))
            throw unknownElement();
        tokens.push_back({Element::Literal, std::string(1, rest[0])});
        ++i;
    }
    return tokens;
}

int widthOf(Element element) {
    for (const Keyword& k : kKeywords) {
        if (k.element == element)
            return k.width;
    }
    return 0;
}

// Words follow the element's letter case: MON -> JAN, Mon -> Jan, mon -> jan.
std::string inCaseOf(std::string_view written, std::string_view capitals) {
    std::string letters;
    for (char c : written) {
        if (std::isalpha(static_cast<unsigned char>(c)))
            letters += c;
    }
    if (std::islower(static_cast<unsigned char>(letters[0])))
        return lowerText(capitals);
    if (letters.size() > 1 && std::islower(static_cast<unsigned char>(letters[1])))
        return initcapText(capitals);
    return std::string(capitals);
}

std::string zeroPadded(int64_t value, int width, bool fill) {
    std::string digits = std::to_string(value);
    if (!fill && static_cast<int>(digits.size()) < width)
        digits.insert(0, width - digits.size(), '0');
    return digits;
}

std::string blankPadded(std::string text, std::size_t width, bool fill) {
    const std::size_t length = characterCount(text);
    if (!fill && length < width)
        text.append(width - length, ' ');
    return text;
}

template <std::size_t N>
std::size_t longestName(const std::array<std::string_view, N>& names) {
    std::size_t longest = 0;
    for (std::string_view name : names)
        longest = std::max(longest, characterCount(name));
    return longest;
}

int hour12(int hour) {
    return hour % 12 == 0 ? 12 : hour % 12;
}

// ISO 8601 week: weeks start on Monday, week 1 holds the year's first Thursday.
int isoWeek(double date) {
    const double day = std::floor(date);
    const int weekday = (dayOfWeek(day) + 5) % 7;  // 0 = Monday
    const double thursday = day - weekday + 3;
    const CivilDate ofThursday = civilFromDays(thursday);
    return static_cast<int>((thursday - daysFromCivil(ofThursday.year, 1, 1)) / 7) + 1;
}

// Oracle spells the year in two halves: 1998 -> NINETEEN NINETY-EIGHT.
std::string spelledYear(int year) {
    const int high = year / 100;
    const int low = year % 100;
    if (high == 0)
        return spelledNumber(low);
    if (low == 0)
        return spelledNumber(high) + " HUNDRED";
    if (low < 10)
        return spelledNumber(year);
    return spelledNumber(high) + " " + spelledNumber(low);
}

class DateWriter {
public:
    DateWriter(double date, const DateLanguage& language)
        : date_(date), parts_(splitDateTime(date)), language_(language) {}

    void write(const Token& t) {
        switch (t.element) {
            case Element::Literal:
                out_ += t.text;
                break;
            case Element::FillMode:
                fill_ = !fill_;
                break;
            case Element::Exact:
                break;
            case Element::DayName:
                writeName(t, language_.days[weekday()], longestName(language_.days));
                break;
            case Element::DayAbbreviation:
                writeName(t, language_.dayAbbreviations[weekday()], 0);
                break;
            case Element::MonthAbbreviation:
                writeName(t, language_.monthAbbreviations[parts_.date.month - 1], 0);
                break;
            case Element::MonthName:
                writeName(t, language_.months[parts_.date.month - 1],
                          longestName(language_.months));
                break;
            case Element::RomanMonth:
                writeName(t, kRomanMonths[parts_.date.month - 1], 4);
                break;
            case Element::YearName:
                out_ += inCaseOf(t.text, spelledYear(parts_.date.year));
                break;
            case Element::SignedYear4:
                out_ += fill_ ? "" : " ";
                writeNumber(t, parts_.date.year);
                break;
            case Element::Meridian:
                out_ += inCaseOf(t.text, parts_.hour < 12 ? "AM" : "PM");
                break;
            case Element::MeridianDotted:
                out_ += inCaseOf(t.text, parts_.hour < 12 ? "A.M." : "P.M.");
                break;
            case Element::Era:
                out_ += inCaseOf(t.text, "AD");
                break;
            case Element::EraDotted:
                out_ += inCaseOf(t.text, "A.D.");
                break;
            default:
                writeNumber(t, numberOf(t.element));
                break;
        }
    }

    const std::string& text() const { return out_; }

private:
    int weekday() const { return dayOfWeek(date_) - 1; }

    int64_t numberOf(Element element) const {
        const CivilDate& d = parts_.date;
        switch (element) {
            case Element::Day:
                return d.day;
            case Element::DayOfYear:
                return dayOfYear(d);
            case Element::DayOfWeek:
                return dayOfWeek(date_);
            case Element::Month:
                return d.month;
            case Element::Year1:
                return d.year % 10;
            case Element::Year2:
            case Element::RoundYear2:
                return d.year % 100;
            case Element::Year3:
                return d.year % 1000;
            case Element::Century:
                return (d.year + 99) / 100;
            case Element::Quarter:
                return (d.month + 2) / 3;
            case Element::WeekOfMonth:
                return (d.day + 6) / 7;
            case Element::WeekOfYear:
                return (dayOfYear(d) + 6) / 7;
            case Element::IsoWeek:
                return isoWeek(date_);
            case Element::Julian:
                return static_cast<int64_t>(std::floor(date_)) + kJulianOfOrigin;
            case Element::Hour12:
                return hour12(parts_.hour);
            case Element::Hour24:
                return parts_.hour;
            case Element::Minute:
                return parts_.minute;
            case Element::Second:
                return parts_.second;
            case Element::SecondOfDay:
                return parts_.secondOfDay();
            default:
                return d.year;
        }
    }

    void writeNumber(const Token& t, int64_t value) {
        if (t.spelled) {
            out_ += inCaseOf(t.text, t.ordinal ? spelledOrdinal(value) : spelledNumber(value));
            return;
        }
        out_ += zeroPadded(value, widthOf(t.element), fill_);
        if (t.ordinal) {
            const std::string suffix = ordinalSuffix(value);
            out_ += t.lowerSuffix ? lowerText(suffix) : inCaseOf(t.text, suffix);
        }
    }

    void writeName(const Token& t, std::string_view capitals, std::size_t width) {
        out_ += blankPadded(inCaseOf(t.text, capitals), width, fill_);
    }

    double date_;
    DateTimeParts parts_;
    const DateLanguage& language_;
    std::string out_;
    bool fill_ = false;
};

}  // namespace

std::string toCharDate(double date, std::string_view model, std::string_view language) {
    DateWriter writer(date, dateLanguage(language));
    for (const Token& t : parseModel(model))
        writer.write(t);
    return writer.text();
}

namespace {

DatabaseError notForInput() {
    return oracleError(1820, "format code cannot appear in date input format");
}

bool isReadable(const Token& t) {
    switch (t.element) {
        case Element::YearName:
        case Element::Century:
        case Element::Quarter:
        case Element::WeekOfMonth:
        case Element::WeekOfYear:
        case Element::IsoWeek:
            return false;
        default:
            return !t.spelled;
    }
}

// Reads a text against a parsed model, one element at a time.
class DateReader {
public:
    DateReader(std::string_view text, const CivilDate& today, const DateLanguage& language)
        : text_(text), today_(today), language_(language) {}

    void read(const Token& token) {
        switch (token.element) {
            case Element::FillMode:
                fill_ = !fill_;
                return;
            case Element::Exact:
                exact_ = !exact_;
                return;
            case Element::Literal:
                return exact_ ? readExactLiteral(token.text) : readLiteral(token.text);
            default:
                break;
        }
        if (!exact_)
            skipBlanks();
        if (atEnd())
            return;
        readElement(token);
        if (token.ordinal)
            readOrdinalSuffix();
    }

    double finish() {
        if (!exact_)
            skipBlanks();
        if (!atEnd())
            throw oracleError(1830,
                              "date format picture ends before converting entire input string");
        DateTimeParts parts;
        parts.date = {year_.value_or(today_.year), month_.value_or(today_.month), day_.value_or(1)};
        if (dayOfYear_)
            parts.date = dateOfDayInYear(parts.date.year, *dayOfYear_);
        if (julian_)
            parts.date = civilFromDays(*julian_ - kJulianOfOrigin);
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

    void readElement(const Token& token) {
        switch (token.element) {
            case Element::Day:
                day_ = readNumber(token, 1, 31, 1847, kDayRange);
                break;
            case Element::DayOfYear:
                dayOfYear_ = readNumber(token, 1, 366, 1848, kDayOfYearRange);
                break;
            case Element::DayOfWeek:
                readNumber(token, 1, 7, 1846, kDayOfWeekText);
                break;
            case Element::DayName:
            case Element::DayAbbreviation:
                readName(language_.days, language_.dayAbbreviations, 1846, kDayOfWeekText);
                break;
            case Element::Month:
                month_ = std::isalpha(static_cast<unsigned char>(current())) && !exact_
                             ? readMonthName()
                             : readNumber(token, 1, 12, 1843, kMonthText);
                break;
            case Element::MonthAbbreviation:
            case Element::MonthName:
                month_ = readMonthName();
                break;
            case Element::RomanMonth:
                month_ = readRomanMonth();
                break;
            case Element::Year1:
            case Element::Year3:
                readYearEnding(token);
                break;
            case Element::Year2:
                readTwoDigitYear(token, false);
                break;
            case Element::RoundYear2:
                readTwoDigitYear(token, true);
                break;
            case Element::Year4:
            case Element::SignedYear4:
                year_ = readNumber(token, 1, 9999, 1841, kYearRange);
                break;
            case Element::RoundYear4:
                readRoundYear4(token);
                break;
            case Element::Julian:
                julian_ = readNumber(token, 1, 5373484, 1854,
                                     "julian date must be between 1 and 5373484");
                break;
            case Element::Hour12:
                hour_ = readNumber(token, 1, 12, 1849, kHour12Range) % 12;
                twelveHour_ = true;
                break;
            case Element::Hour24:
                hour_ = readNumber(token, 0, 23, 1850, kHour24Range);
                break;
            case Element::Minute:
                minute_ = readNumber(token, 0, 59, 1851, kMinuteRange);
                break;
            case Element::Second:
                second_ = readNumber(token, 0, 59, 1852, kSecondRange);
                break;
            case Element::SecondOfDay:
                readSecondOfDay(token);
                break;
            case Element::Meridian:
            case Element::MeridianDotted:
                readMeridian();
                break;
            case Element::Era:
            case Element::EraDotted:
                readEra();
                break;
            default:
                break;
        }
    }

    bool atEnd() const { return pos_ >= text_.size(); }
    char current() const { return text_[pos_]; }
    std::string_view rest() const { return text_.substr(pos_); }

    void skipBlanks() {
        while (!atEnd() && current() == ' ')
            ++pos_;
    }

    // Blanks, then any one other non-alphanumeric character, stand for a
    // punctuation of the model; it may also be left out before a number.
    void readLiteral(const std::string& literal) {
        const std::size_t start = pos_;
        skipBlanks();
        if (atEnd())
            return;
        if (literal.size() == 1 && isPunctuation(literal[0])) {
            if (!isAlphanumeric(current()))
                ++pos_;
            else if (std::isalpha(static_cast<unsigned char>(current())) && pos_ == start)
                throw literalMismatch();
            return;
        }
        if (!startsWithIgnoringCase(rest(), literal))
            throw literalMismatch();
        pos_ += literal.size();
    }

    void readExactLiteral(const std::string& literal) {
        if (rest().substr(0, literal.size()) != literal)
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

    // Under FX without FM a number must fill its element.
    int readCounted(const Token& token, int maxDigits, int* count) {
        const int value = readDigits(maxDigits, count);
        if (exact_ && !fill_ && *count < widthOf(token.element))
            throw oracleError(1862,
                              "the numeric value does not match the length of the format item");
        return value;
    }

    int readNumber(const Token& token, int low, int high, int code, const char* rangeText) {
        int count = 0;
        const int value = readCounted(token, widthOf(token.element), &count);
        if (value < low || value > high)
            throw oracleError(code, rangeText);
        return value;
    }

    void readOrdinalSuffix() {
        for (std::string_view suffix : {"ST", "ND", "RD", "TH"}) {
            if (startsWithIgnoringCase(rest(), suffix)) {
                pos_ += suffix.size();
                return;
            }
        }
    }

    // Full names first, then abbreviations, in the date language.
    template <std::size_t N>
    int readName(const std::array<std::string_view, N>& names,
                 const std::array<std::string_view, N>& abbreviations, int code, const char* text) {
        for (const auto* list : {&names, &abbreviations}) {
            for (std::size_t i = 0; i < N; ++i) {
                const std::string_view candidate = (*list)[i];
                if (upperText(rest().substr(0, candidate.size())) == candidate) {
                    pos_ += candidate.size();
                    return static_cast<int>(i) + 1;
                }
            }
        }
        throw oracleError(code, text);
    }

    int readMonthName() {
        return readName(language_.months, language_.monthAbbreviations, 1843, kMonthText);
    }

    // From XII down, so the longest numeral that fits wins.
    int readRomanMonth() {
        for (int month = 12; month >= 1; --month) {
            const std::string_view numeral = kRomanMonths[month - 1];
            if (startsWithIgnoringCase(rest(), numeral)) {
                pos_ += numeral.size();
                return month;
            }
        }
        throw oracleError(1843, kMonthText);
    }

    void readMeridian() {
        for (std::string_view m : {"A.M.", "P.M.", "AM", "PM"}) {
            if (startsWithIgnoringCase(rest(), m)) {
                afternoon_ = std::toupper(static_cast<unsigned char>(m[0])) == 'P';
                pos_ += m.size();
                return;
            }
        }
        throw oracleError(1855, "AM/A.M. or PM/P.M. required");
    }

    void readEra() {
        for (std::string_view era : {"A.D.", "AD"}) {
            if (startsWithIgnoringCase(rest(), era)) {
                pos_ += era.size();
                return;
            }
        }
        throw oracleError(1856, "BC/B.C. or AD/A.D. required");
    }

    // Y and YYY replace the last digits of this year.
    void readYearEnding(const Token& token) {
        int count = 0;
        const int width = widthOf(token.element);
        const int value = readCounted(token, width, &count);
        const int unit = token.element == Element::Year1 ? 10 : 1000;
        year_ = today_.year / unit * unit + value;
    }

    int digitRun() const {
        std::size_t end = pos_;
        while (end < text_.size() && std::isdigit(static_cast<unsigned char>(text_[end])))
            ++end;
        return static_cast<int>(end - pos_);
    }

    // YY and RR also take a four-digit year standing on its own.
    void readTwoDigitYear(const Token& token, bool round) {
        const int run = digitRun();
        int count = 0;
        const int value = readCounted(token, !exact_ && (run == 3 || run == 4) ? run : 2, &count);
        if (count > 2) {
            if (value == 0)
                throw oracleError(1841, kYearRange);
            year_ = value;
        } else {
            year_ = round ? roundYear(value) : centuryOfToday() + value;
        }
    }

    void readRoundYear4(const Token& token) {
        int count = 0;
        const int value = readCounted(token, 4, &count);
        if (count <= 2) {
            year_ = roundYear(value);
        } else if (value == 0) {
            throw oracleError(1841, kYearRange);
        } else {
            year_ = value;
        }
    }

    void readSecondOfDay(const Token& token) {
        const int seconds =
            readNumber(token, 0, 86399, 1853, "seconds in day must be between 0 and 86399");
        hour_ = seconds / 3600;
        minute_ = seconds / 60 % 60;
        second_ = seconds % 60;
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
    const DateLanguage& language_;
    std::size_t pos_ = 0;
    bool exact_ = false;
    bool fill_ = false;
    std::optional<int> year_;
    std::optional<int> month_;
    std::optional<int> day_;
    std::optional<int> dayOfYear_;
    std::optional<int> julian_;
    int hour_ = 0;
    int minute_ = 0;
    int second_ = 0;
    bool twelveHour_ = false;
    bool afternoon_ = false;
};

}  // namespace

double toDate(std::string_view text, std::string_view model, const CivilDate& today,
              std::string_view language) {
    const std::vector<Token> tokens = parseModel(model);
    for (const Token& t : tokens) {
        if (!isReadable(t))
            throw notForInput();
    }
    DateReader reader(text, today, dateLanguage(language));
    for (const Token& t : tokens)
        reader.read(t);
    return reader.finish();
}

}  // namespace db::sqlite
