#pragma once

#include <string>
#include <string_view>

namespace plant {

// A UTF-8 text as the hexadecimal digits of its UTF-16 little-endian code
// units, four per unit ("A" gives "4100"): how ZPL layouts carry accented text.
std::string utf16LeHex(std::string_view utf8);

}  // namespace plant
