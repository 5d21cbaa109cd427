#include "db/sqlite/OracleCharacterFunctions.h"

#include "db/sqlite/OracleError.h"
#include "db/sqlite/OracleFunctionCall.h"
#include "db/sqlite/OracleText.h"

#include <cctype>
#include <vector>

namespace db::sqlite {

namespace {

// Letters beyond ASCII are word characters too.
bool isWordCharacter(std::string_view character) {
    const auto lead = static_cast<unsigned char>(character[0]);
    return lead >= 0x80 || std::isalnum(lead);
}

char soundexDigit(char letter) {
    switch (letter) {
        case 'B':
        case 'F':
        case 'P':
        case 'V':
            return '1';
        case 'C':
        case 'G':
        case 'J':
        case 'K':
        case 'Q':
        case 'S':
        case 'X':
        case 'Z':
            return '2';
        case 'D':
        case 'T':
            return '3';
        case 'L':
            return '4';
        case 'M':
        case 'N':
            return '5';
        case 'R':
            return '6';
        default:
            return 0;  // vowels, H, W and Y
    }
}

void initcap(sqlite3_context* context, const Arguments& args) {
    if (args[0].isNull())
        return sqlite3_result_null(context);
    setText(context, initcapText(args[0].text()));
}

// NLS_UPPER and NLS_LOWER: the sort named by the second argument changes nothing here.
template <std::string (*Mapping)(std::string_view)>
void caseMapping(sqlite3_context* context, const Arguments& args) {
    if (args[0].isNull())
        return sqlite3_result_null(context);
    setText(context, Mapping(args[0].text()));
}

void ascii(sqlite3_context* context, const Arguments& args) {
    if (args.anyNull())
        return sqlite3_result_null(context);
    setInteger(context, asciiCode(args[0].text()));
}

void translate(sqlite3_context* context, const Arguments& args) {
    if (args.anyNull())
        return sqlite3_result_null(context);
    setText(context, translateText(args[0].text(), args[1].text(), args[2].text()));
}

void soundex(sqlite3_context* context, const Arguments& args) {
    if (args.anyNull())
        return sqlite3_result_null(context);
    setText(context, soundexText(args[0].text()));
}

void lengthb(sqlite3_context* context, const Arguments& args) {
    if (args.anyNull())
        return sqlite3_result_null(context);
    setInteger(context, static_cast<int64_t>(args[0].text().size()));
}

TrimSide trimSide(std::string_view keyword) {
    if (keyword == "LEADING")
        return TrimSide::Leading;
    if (keyword == "TRAILING")
        return TrimSide::Trailing;
    return TrimSide::Both;
}

// TRIM(side c FROM s): arguments s, c, side.
void trimFrom(sqlite3_context* context, const Arguments& args) {
    if (args.anyNull())
        return sqlite3_result_null(context);
    const std::string set = args[1].text();
    if (characterCount(set) != 1)
        throw oracleError(30001, "trim set should have only one character");
    setText(context, trimText(args[0].text(), set, trimSide(args[2].text())));
}

const ScalarFunction kCharacterFunctions[] = {
    {"ora_initcap", 1, 2, guarded<initcap>},
    {"ora_nls_upper", 1, 2, guarded<caseMapping<upperText>>},
    {"ora_nls_lower", 1, 2, guarded<caseMapping<lowerText>>},
    {"ora_ascii", 1, 1, guarded<ascii>},
    {"ora_translate", 3, 3, guarded<translate>},
    {"ora_soundex", 1, 1, guarded<soundex>},
    {"ora_lengthb", 1, 1, guarded<lengthb>},
    {"ora_trim_from", 3, 3, guarded<trimFrom>},
};

}  // namespace

std::string initcapText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    bool inWord = false;
    for (std::string_view character : splitCharacters(text)) {
        out += inWord ? lowerText(character) : upperText(character);
        inWord = isWordCharacter(character);
    }
    return out;
}

std::string translateText(std::string_view text, std::string_view from, std::string_view to) {
    const std::vector<std::string_view> sources = splitCharacters(from);
    const std::vector<std::string_view> targets = splitCharacters(to);
    std::string out;
    for (std::string_view character : splitCharacters(text)) {
        std::size_t i = 0;
        while (i < sources.size() && sources[i] != character)
            ++i;
        if (i == sources.size())
            out += character;
        else if (i < targets.size())
            out += targets[i];
    }
    return out;
}

// Letters with the same digit next to each other, or with only H or W between
// them, count once; other vowels keep them apart.
std::string soundexText(std::string_view text) {
    std::string code;
    char previous = 0;
    for (char c : text) {
        const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (letter < 'A' || letter > 'Z')
            continue;
        const char digit = soundexDigit(letter);
        if (code.empty()) {
            code += letter;
        } else if (digit != 0 && digit != previous) {
            code += digit;
        }
        if (code.size() == 4)
            return code;
        if (letter != 'H' && letter != 'W')
            previous = digit;
    }
    if (code.empty())
        return code;
    code.resize(4, '0');
    return code;
}

void registerOracleCharacterFunctions(sqlite3* db, const NlsSettings& nls) {
    registerScalarFunctions(db, nls, kCharacterFunctions);
}

}  // namespace db::sqlite
