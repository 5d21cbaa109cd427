#pragma once

#include <optional>
#include <string_view>

#include "db/FieldType.h"

namespace db::sqlite {

// The field type Oracle's client reports for a column declared with this
// Oracle type name ("NUMBER(10,2)", "VARCHAR2(40)", "DATE"), as the original
// engine reported them with integers and BCD disabled.
FieldType fieldTypeFromDeclaredType(std::string_view declared);

// What a column's declared type lets a write store, as Oracle enforces it.
struct ColumnLimits {
    enum class Kind { Any, Number, Text, Date };
    Kind kind = Kind::Any;
    int precision = 0;                // digits of a number; 0: Oracle's 38
    std::optional<int> scale;         // a number rounds to it; none for NUMBER and FLOAT
    int length = 0;                   // of a text; 0: not limited
    bool lengthInCharacters = false;  // "VARCHAR2 CHAR(n)", NVARCHAR2, NCHAR; else bytes
};

// "NUMBER(10,2)", "NUMBER(5)", "VARCHAR2(40)", "VARCHAR2 CHAR(40)", "DATE", ...
ColumnLimits columnLimitsFromDeclaredType(std::string_view declared);

}  // namespace db::sqlite
