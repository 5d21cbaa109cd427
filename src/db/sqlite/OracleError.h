#pragma once

#include "db/Exceptions.h"

#include <cstdio>
#include <string>

namespace db::sqlite {

// An error as Oracle reports it: "ORA-01476: divisor is equal to zero".
inline DatabaseError oracleError(int code, const std::string& text) {
    char prefix[16];
    std::snprintf(prefix, sizeof prefix, "ORA-%05d: ", code);
    return DatabaseError(prefix + text, code);
}

}  // namespace db::sqlite
