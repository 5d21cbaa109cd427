#pragma once

#include <string>

// The bar code's data of a demo product pre-label's ZPL: its box number.
inline std::string barCodeOf(const std::string& label) {
    const std::string start = "^BCN,120,Y,N,N^FD";
    const std::size_t at = label.find(start);
    if (at == std::string::npos)
        return {};
    const std::size_t from = at + start.size();
    return label.substr(from, label.find("^FS", from) - from);
}
