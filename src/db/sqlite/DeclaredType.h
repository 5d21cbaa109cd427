#pragma once

#include <string_view>

#include "db/FieldType.h"

namespace db::sqlite {

// The field type Oracle's client reports for a column declared with this
// Oracle type name ("NUMBER(10,2)", "VARCHAR2(40)", "DATE"), as the original
// engine reported them with integers and BCD disabled.
FieldType fieldTypeFromDeclaredType(std::string_view declared);

}  // namespace db::sqlite
