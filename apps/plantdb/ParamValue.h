#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "db/Value.h"

namespace plantdb {

struct NamedValue {
    std::string name;
    db::Value value;
};

// A --param option's text was not a value of its type.
class BadParam : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// Reads a --param option. NAME:TYPE=VALUE binds the value as that type: text
// as written, number (-12.5, 1e3), date (dd/mm/yyyy with an optional
// hh:nn or hh:nn:ss) or null (NAME:null, no value). NAME=VALUE guesses: a
// number when it reads as one, a date when it reads as one, else text.
NamedValue parseParam(std::string_view option);

}  // namespace plantdb
