#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "db/Exceptions.h"

namespace db::sqlite {

// Raises Oracle's error for a statement the dialect refuses ("ORA-00936:
// missing expression"). The text never quotes the statement.
[[noreturn]] inline void raiseOracleError(int code, std::string_view text) {
    char prefix[16];
    std::snprintf(prefix, sizeof prefix, "ORA-%05d: ", code);
    throw DatabaseError(prefix + std::string(text), code);
}

// ORA-03001 naming the construct the dialect does not support.
[[noreturn]] inline void raiseUnsupported(std::string_view construct) {
    raiseOracleError(3001, "unimplemented feature: " + std::string(construct));
}

}  // namespace db::sqlite
