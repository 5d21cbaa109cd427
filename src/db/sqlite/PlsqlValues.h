#pragma once

#include <optional>
#include <string>

#include "db/Value.h"
#include "db/sqlite/PlsqlProgram.h"

// Oracle's implicit conversions for PL/SQL variables.
namespace db::sqlite::plsql {

// The value as a variable of `type` holds it; raises ORA-06502 when it does
// not fit. An empty text is NULL, as in Oracle.
Value convertForVariable(const VariableType& type, const Value& value);

// The number a value reads as; nothing for NULL. Raises ORA-06502 for a text
// that is not a number.
std::optional<double> numberOf(const Value& value);

// The text Oracle shows for a value ("1.5", ".5", "12").
std::string textOf(const Value& value);

}  // namespace db::sqlite::plsql
