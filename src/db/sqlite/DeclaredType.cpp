#include "db/sqlite/DeclaredType.h"

#include <array>
#include <charconv>
#include <string>
#include <utility>

#include "db/Tokenizer.h"

namespace db::sqlite {

namespace {

std::string typeName(std::string_view declared) {
    size_t nameEnd = declared.find_first_of(" (");
    return upperAscii(declared.substr(0, nameEnd));
}

// The numbers between the parentheses, as many as there are (up to two).
std::array<std::optional<int>, 2> typeArguments(std::string_view declared) {
    std::array<std::optional<int>, 2> numbers;
    size_t open = declared.find('(');
    if (open == std::string_view::npos)
        return numbers;
    const char* at = declared.data() + open + 1;
    const char* end = declared.data() + declared.size();
    for (auto& number : numbers) {
        while (at < end && *at == ' ')
            ++at;
        int value = 0;
        auto [next, error] = std::from_chars(at, end, value);
        if (error != std::errc())
            break;
        number = value;
        at = next;
        while (at < end && *at == ' ')
            ++at;
        if (at == end || *at != ',')
            break;
        ++at;
    }
    return numbers;
}

bool isOneOf(const std::string& name, std::initializer_list<std::string_view> names) {
    for (std::string_view candidate : names) {
        if (name == candidate)
            return true;
    }
    return false;
}

}  // namespace

FieldType fieldTypeFromDeclaredType(std::string_view declared) {
    static constexpr std::array<std::pair<std::string_view, FieldType>, 13> kTypes = {{
        {"NUMBER", FieldType::Float},
        {"INTEGER", FieldType::Float},
        {"FLOAT", FieldType::Float},
        {"DECIMAL", FieldType::Float},
        {"REAL", FieldType::Float},
        {"VARCHAR2", FieldType::String},
        {"VARCHAR", FieldType::String},
        {"CHAR", FieldType::String},
        {"TEXT", FieldType::String},
        {"DATE", FieldType::DateTime},
        {"TIMESTAMP", FieldType::DateTime},
        {"CLOB", FieldType::Memo},
        {"BLOB", FieldType::Blob},
    }};
    std::string name = typeName(declared);
    for (const auto& [typeName, type] : kTypes) {
        if (name == typeName)
            return type;
    }
    return FieldType::Unknown;
}

ColumnLimits columnLimitsFromDeclaredType(std::string_view declared) {
    using Kind = ColumnLimits::Kind;
    const std::string name = typeName(declared);
    const auto [first, second] = typeArguments(declared);
    ColumnLimits limits;
    if (isOneOf(name, {"NUMBER", "DECIMAL", "NUMERIC"})) {
        limits.kind = Kind::Number;
        if (first) {
            limits.precision = *first;
            limits.scale = second.value_or(0);
        }
    } else if (isOneOf(name, {"INTEGER", "INT", "SMALLINT"})) {
        limits.kind = Kind::Number;
        limits.scale = 0;
    } else if (isOneOf(name, {"FLOAT", "REAL"})) {
        limits.kind = Kind::Number;
    } else if (isOneOf(name, {"VARCHAR2", "VARCHAR", "CHAR", "NVARCHAR2", "NCHAR"})) {
        limits.kind = Kind::Text;
        limits.length = first.value_or(0);
        limits.lengthInCharacters =
            name.starts_with('N') || upperAscii(declared).find(" CHAR") != std::string::npos;
    } else if (isOneOf(name, {"DATE", "TIMESTAMP"})) {
        limits.kind = Kind::Date;
    }
    return limits;
}

}  // namespace db::sqlite
