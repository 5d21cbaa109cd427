#pragma once

#include <string>
#include <string_view>

namespace db::sqlite {

// Appends a name as a double-quoted SQL identifier, inner quotes doubled.
inline void appendQuoted(std::string& out, std::string_view name) {
    out += '"';
    for (char c : name) {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
}

}  // namespace db::sqlite
