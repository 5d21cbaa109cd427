#include "db/sqlite/DeclaredType.h"

#include <array>
#include <utility>

#include "db/Tokenizer.h"

namespace db::sqlite {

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
    size_t nameEnd = declared.find_first_of(" (");
    std::string name = upperAscii(declared.substr(0, nameEnd));
    for (const auto& [typeName, type] : kTypes) {
        if (name == typeName)
            return type;
    }
    return FieldType::Unknown;
}

}  // namespace db::sqlite
