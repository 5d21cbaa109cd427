#include "db/sqlite/PlsqlValues.h"

#include <charconv>
#include <cmath>

#include "db/sqlite/PlsqlExceptions.h"

namespace db::sqlite::plsql {

namespace {

constexpr double kLargestExactInteger = 9007199254740992.0;  // 2^53

std::string_view trimmed(std::string_view s) {
    const char* blanks = " \t\r\n";
    size_t first = s.find_first_not_of(blanks);
    if (first == std::string_view::npos)
        return {};
    return s.substr(first, s.find_last_not_of(blanks) - first + 1);
}

double parseNumber(std::string_view text) {
    std::string_view s = trimmed(text);
    if (!s.empty() && s.front() == '+')
        s.remove_prefix(1);
    double result = 0;
    auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), result);
    if (s.empty() || error != std::errc() || end != s.data() + s.size()) {
        throw valueError("character to number conversion error");
    }
    return result;
}

Value numberValue(double v) {
    if (v == std::trunc(v) && std::fabs(v) < kLargestExactInteger) {
        return Value(static_cast<int64_t>(v));
    }
    return Value(v);
}

size_t characterCount(std::string_view utf8) {
    size_t count = 0;
    for (unsigned char c : utf8) {
        if ((c & 0xC0) != 0x80)
            ++count;
    }
    return count;
}

Value toNumber(const VariableType& type, const Value& value) {
    if (value.kind() == Value::Kind::DateTime)
        throw valueError();
    double v = *numberOf(value);
    bool constrained = type.base == VariableType::Base::Integer || type.precision > 0;
    if (constrained) {
        double factor = std::pow(10.0, type.scale);
        v = std::round(v * factor) / factor;
        if (type.precision > 0 && std::fabs(v) >= std::pow(10.0, type.precision - type.scale)) {
            throw valueError("number precision too large");
        }
        return numberValue(v);
    }
    return value.kind() == Value::Kind::Text ? numberValue(v) : value;
}

Value toText(const VariableType& type, const Value& value) {
    if (value.kind() == Value::Kind::DateTime)
        return value;
    std::string text = textOf(value);
    size_t length = characterCount(text);
    if (type.length > 0 && length > static_cast<size_t>(type.length)) {
        throw valueError("character string buffer too small");
    }
    if (type.base == VariableType::Base::FixedText && length < static_cast<size_t>(type.length)) {
        text.append(type.length - length, ' ');
    }
    return Value(std::move(text));
}

Value toDate(const Value& value) {
    switch (value.kind()) {
        case Value::Kind::DateTime:
            return value;
        case Value::Kind::Integer:
        case Value::Kind::Double:
            return Value(DateTime{*numberOf(value)});
        default:
            throw DatabaseError("ORA-01861: literal does not match format string", 1861);
    }
}

Value toBoolean(const Value& value) {
    if (value.kind() == Value::Kind::Text)
        throw valueError();
    return Value(*numberOf(value) != 0 ? 1 : 0);
}

}  // namespace

Value convertForVariable(const VariableType& type, const Value& value) {
    bool emptyText = value.kind() == Value::Kind::Text && value.text().empty();
    Value result = Value::null();
    if (!value.isEmpty() && !emptyText) {
        switch (type.base) {
            case VariableType::Base::Any:
                result = value;
                break;
            case VariableType::Base::Number:
            case VariableType::Base::Integer:
                result = toNumber(type, value);
                break;
            case VariableType::Base::Text:
            case VariableType::Base::FixedText:
                result = toText(type, value);
                break;
            case VariableType::Base::Date:
                result = toDate(value);
                break;
            case VariableType::Base::Boolean:
                result = toBoolean(value);
                break;
        }
    }
    if (type.notNull && result.isNull())
        throw valueError();
    return result;
}

std::optional<double> numberOf(const Value& value) {
    switch (value.kind()) {
        case Value::Kind::Integer:
            return static_cast<double>(value.integer());
        case Value::Kind::Double:
            return value.real();
        case Value::Kind::DateTime:
            return value.dateTime().days;
        case Value::Kind::Text:
            if (value.text().empty())
                return std::nullopt;
            return parseNumber(value.text());
        default:
            return std::nullopt;
    }
}

std::string textOf(const Value& value) {
    switch (value.kind()) {
        case Value::Kind::Integer:
            return std::to_string(value.integer());
        case Value::Kind::Double: {
            char buffer[400];
            auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value.real(),
                                              std::chars_format::fixed);
            std::string text(buffer, error == std::errc() ? end : buffer);
            if (text.starts_with("0."))
                text.erase(0, 1);
            if (text.starts_with("-0."))
                text.erase(1, 1);
            return text;
        }
        case Value::Kind::Text:
            return value.text();
        case Value::Kind::DateTime:
            return textOf(Value(value.dateTime().days));
        default:
            return {};
    }
}

}  // namespace db::sqlite::plsql
