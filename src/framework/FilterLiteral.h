#pragma once

#include <stdexcept>
#include <string>

#include "db/FieldType.h"

namespace framework {

// A value typed into the filter that is not a date of the short date form.
class InvalidFilterDate : public std::runtime_error {
public:
    InvalidFilterDate() : std::runtime_error("invalid date") {}
};

// A value that cannot be a literal of its field's type.
class InvalidFilterValue : public std::runtime_error {
public:
    InvalidFilterValue() : std::runtime_error("invalid value") {}
};

// The SQL literal of a value typed for a field: a text in apostrophes (inner
// ones doubled); a date read as dd/mm/yyyy and written through TO_DATE; a
// number read with the workstation's regional settings (no group separators,
// no "inf" or "nan") and written with its digits as typed and a full stop.
std::string filterLiteral(db::FieldType type, const std::string& value);

// The parenthesised list of literals of a typed list: elements separated by
// ";" when the text holds one, so that decimals written with a comma can be
// listed, else by ",".
std::string filterListLiteral(db::FieldType type, const std::string& list);

}  // namespace framework
