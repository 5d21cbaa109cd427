#include "db/sqlite/OracleNumberFormat.h"

#include "db/sqlite/DecimalRounding.h"
#include "db/sqlite/OracleError.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

namespace db::sqlite {

namespace {

constexpr std::size_t kLongestPlainText = 40;

enum class SignPlace { Floating, LeadingS, TrailingS, TrailingMinus };

struct NumberModel {
    bool fill = false;
    SignPlace sign = SignPlace::Floating;
    std::string integerPart;   // '9', '0' and group elements ('G' or ',')
    std::string fractionPart;  // '9' and '0'
    char decimalElement = 0;   // 'D' or '.', 0 when the model has no decimal point

    int integerDigits() const {
        return static_cast<int>(std::count_if(integerPart.begin(), integerPart.end(), isDigit));
    }
    int fractionDigits() const { return static_cast<int>(fractionPart.size()); }
    // The field width without FM: every element plus the sign's place.
    std::size_t width() const {
        return integerPart.size() + fractionPart.size() + (decimalElement ? 1 : 0) + 1;
    }
    static bool isDigit(char c) { return c == '9' || c == '0'; }
};

DatabaseError invalidModel() {
    return oracleError(1481, "invalid number format model");
}
DatabaseError invalidNumber() {
    return oracleError(1722, "invalid number");
}

bool consume(std::string_view& text, std::string_view prefix) {
    if (text.substr(0, prefix.size()) != prefix)
        return false;
    text.remove_prefix(prefix.size());
    return true;
}

NumberModel parseModel(std::string_view written) {
    std::string upper(written);
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    std::string_view rest = upper;
    NumberModel model;
    model.fill = consume(rest, "FM");
    if (consume(rest, "S"))
        model.sign = SignPlace::LeadingS;
    const bool endsWithMinus = rest.size() >= 2 && rest.substr(rest.size() - 2) == "MI";
    const bool endsWithSign = !endsWithMinus && !rest.empty() && rest.back() == 'S';
    if ((endsWithMinus || endsWithSign) && model.sign == SignPlace::LeadingS)
        throw invalidModel();
    if (endsWithMinus)
        model.sign = SignPlace::TrailingMinus;
    if (endsWithSign)
        model.sign = SignPlace::TrailingS;
    rest.remove_suffix(endsWithMinus ? 2 : endsWithSign ? 1 : 0);
    for (char c : rest) {
        if (NumberModel::isDigit(c)) {
            (model.decimalElement ? model.fractionPart : model.integerPart) += c;
        } else if ((c == 'G' || c == ',') && !model.decimalElement) {
            model.integerPart += c;
        } else if ((c == 'D' || c == '.') && !model.decimalElement) {
            model.decimalElement = c;
        } else {
            throw invalidModel();
        }
    }
    if (model.integerDigits() + model.fractionDigits() == 0)
        throw invalidModel();
    return model;
}

char decimalCharacter(const NumberModel& model, const NumericCharacters& nls) {
    return model.decimalElement == 'D' ? nls.decimal : '.';
}

char groupCharacter(char element, const NumericCharacters& nls) {
    return element == 'G' ? nls.group : ',';
}

// Digit positions left of the first significant digit or the first '0' are
// blank; so are group separators with no digit written before them.
std::string integerField(const NumberModel& model, const std::string& digits, bool hasFraction,
                         const NumericCharacters& nls) {
    const int positions = model.integerDigits();
    const std::size_t firstZero = model.integerPart.find('0');
    int forcedFrom = positions;
    if (firstZero != std::string::npos) {
        forcedFrom = static_cast<int>(std::count_if(model.integerPart.begin(),
                                                    model.integerPart.begin() + firstZero,
                                                    NumberModel::isDigit));
    } else if (digits.empty() && !hasFraction) {
        forcedFrom = positions - 1;  // zero still shows one digit
    }
    std::string field;
    int position = 0;
    bool written = false;
    for (char element : model.integerPart) {
        if (!NumberModel::isDigit(element)) {
            field += written ? groupCharacter(element, nls) : ' ';
            continue;
        }
        const int fromRight = positions - 1 - position++;
        if (fromRight < static_cast<int>(digits.size())) {
            field += digits[digits.size() - 1 - fromRight];
            written = true;
        } else if (position - 1 >= forcedFrom) {
            field += '0';
            written = true;
        } else {
            field += ' ';
        }
    }
    return field;
}

// Under FM, zeros at trailing '9' places are dropped.
std::string fractionField(const NumberModel& model, std::string digits) {
    if (!model.fill)
        return digits;
    while (!digits.empty() && digits.back() == '0' && model.fractionPart[digits.size() - 1] == '9')
        digits.pop_back();
    return digits;
}

std::string withSign(const NumberModel& model, std::string body, bool negative) {
    const std::size_t firstShown = body.find_first_not_of(' ');
    const std::size_t signAt = firstShown == std::string::npos ? body.size() : firstShown;
    switch (model.sign) {
        case SignPlace::Floating:
            body.insert(signAt, 1, negative ? '-' : ' ');
            break;
        case SignPlace::LeadingS:
            body.insert(signAt, 1, negative ? '-' : '+');
            break;
        case SignPlace::TrailingS:
            body += negative ? '-' : '+';
            break;
        case SignPlace::TrailingMinus:
            body += negative ? '-' : ' ';
            break;
    }
    if (!model.fill)
        return body;
    body.erase(0, body.find_first_not_of(' '));
    body.erase(body.find_last_not_of(' ') + 1);
    return body;
}

std::string integerDigitsOf(const DecimalDigits& d) {
    if (d.pointPosition <= 0)
        return {};
    std::string digits = d.digits.substr(0, d.pointPosition);
    digits.resize(d.pointPosition, '0');
    return digits;
}

std::string fractionDigitsOf(const DecimalDigits& d, int count) {
    std::string digits;
    for (int k = 0; k < count; ++k) {
        const long index = static_cast<long>(d.pointPosition) + k;
        const bool present = index >= 0 && index < static_cast<long>(d.digits.size());
        digits += present ? d.digits[index] : '0';
    }
    return digits;
}

std::string trimmedOfBlanks(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

double parsePlain(const std::string& text) {
    if (text.empty())
        throw invalidNumber();
    const char* begin = text.c_str();
    char* end = nullptr;
    const double value = std::strtod(begin, &end);
    const bool onlyNumberCharacters =
        text.find_first_not_of("0123456789+-.eE") == std::string::npos;
    if (end != begin + text.size() || !onlyNumberCharacters || !std::isfinite(value))
        throw invalidNumber();
    return value;
}

}  // namespace

NumericCharacters numericCharacters(std::string_view nlsParameter) {
    if (nlsParameter.empty())
        return {};
    std::string_view rest = nlsParameter;
    const auto skipBlanks = [&rest] {
        rest.remove_prefix(std::min(rest.find_first_not_of(' '), rest.size()));
    };
    skipBlanks();
    const std::string_view key = "NLS_NUMERIC_CHARACTERS";
    const bool keyMatches = rest.size() >= key.size() &&
                            std::equal(key.begin(), key.end(), rest.begin(), [](char k, char c) {
                                return k == std::toupper(static_cast<unsigned char>(c));
                            });
    if (keyMatches)
        rest.remove_prefix(key.size());
    skipBlanks();
    const bool hasEquals = keyMatches && consume(rest, "=");
    skipBlanks();
    const bool wellFormed = hasEquals && rest.size() >= 4 && rest[0] == '\'' && rest[3] == '\'' &&
                            rest[1] != rest[2] &&
                            rest.find_first_not_of(' ', 4) == std::string_view::npos;
    if (!wellFormed)
        throw oracleError(12702, "invalid NLS parameter string used in SQL function");
    return {rest[1], rest[2]};
}

std::string numberToText(double value) {
    const DecimalDigits d = toDecimal(value);
    if (d.isZero())
        return "0";
    std::string text = d.negative ? "-" : "";
    const int size = static_cast<int>(d.digits.size());
    if (d.pointPosition <= 0) {
        text += "." + std::string(-d.pointPosition, '0') + d.digits;
    } else if (d.pointPosition >= size) {
        text += d.digits + std::string(d.pointPosition - size, '0');
    } else {
        text += d.digits.substr(0, d.pointPosition) + "." + d.digits.substr(d.pointPosition);
    }
    if (text.size() <= kLongestPlainText)
        return text;
    const int exponent = d.pointPosition - 1;
    std::string scientific = d.negative ? "-" : "";
    scientific += d.digits.substr(0, 1);
    if (size > 1)
        scientific += "." + d.digits.substr(1);
    return scientific + (exponent < 0 ? "E-" : "E+") + std::to_string(std::abs(exponent));
}

std::string toCharNumber(double value, std::string_view modelText, std::string_view nls) {
    const NumberModel model = parseModel(modelText);
    const NumericCharacters characters = numericCharacters(nls);
    const DecimalDigits rounded = roundDecimal(toDecimal(value), model.fractionDigits());
    const std::string integerDigits = integerDigitsOf(rounded);
    if (!std::isfinite(value) || static_cast<int>(integerDigits.size()) > model.integerDigits())
        return std::string(model.width(), '#');
    std::string body = integerField(model, integerDigits, model.fractionDigits() > 0, characters);
    if (model.decimalElement) {
        body += decimalCharacter(model, characters);
        body += fractionField(model, fractionDigitsOf(rounded, model.fractionDigits()));
    }
    return withSign(model, body, rounded.negative);
}

double toNumber(std::string_view text) {
    return parsePlain(trimmedOfBlanks(text));
}

double toNumber(std::string_view text, std::string_view modelText, std::string_view nls) {
    const NumberModel model = parseModel(modelText);
    const NumericCharacters characters = numericCharacters(nls);
    std::string rest = trimmedOfBlanks(text);
    std::string canonical;
    const bool signFirst = model.sign == SignPlace::Floating || model.sign == SignPlace::LeadingS;
    if (signFirst && !rest.empty() && (rest.front() == '-' || rest.front() == '+')) {
        canonical += rest.front();
        rest.erase(0, 1);
    } else if (!signFirst && !rest.empty() && (rest.back() == '-' || rest.back() == '+')) {
        canonical += rest.back();
        rest.pop_back();
    }
    const char decimal = model.decimalElement ? decimalCharacter(model, characters) : 0;
    const bool hasGroups = model.integerPart.find_first_of("G,") != std::string::npos;
    const char group =
        groupCharacter(model.integerPart.find('G') != std::string::npos ? 'G' : ',', characters);
    int integerCount = 0;
    int fractionCount = 0;
    bool inFraction = false;
    for (char c : rest) {
        if (std::isdigit(static_cast<unsigned char>(c))) {
            ++(inFraction ? fractionCount : integerCount);
            canonical += c;
        } else if (decimal && c == decimal && !inFraction) {
            inFraction = true;
            canonical += '.';
        } else if (!(hasGroups && c == group && !inFraction)) {
            throw invalidNumber();
        }
    }
    if (integerCount + fractionCount == 0 || integerCount > model.integerDigits() ||
        fractionCount > model.fractionDigits())
        throw invalidNumber();
    return std::strtod(canonical.c_str(), nullptr);
}

}  // namespace db::sqlite
