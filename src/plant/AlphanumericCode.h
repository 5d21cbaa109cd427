#pragma once

#include <cstdint>
#include <string>

namespace plant {

// The number written in base 36 (digits 0-9 then A-Z), left-padded with "0"
// to exactly `width` characters: one code per number and one number per code.
// Raises ORA-20002 when the number is negative or needs more characters, or
// the width is outside 1..12.
std::string alphanumericCode(int64_t number, int64_t width);

}  // namespace plant
