#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace db {

// The platform's default number-to-text: 15 significant digits, no trailing
// zeros, the regional decimal separator; scientific form ("1,5E20", "1E-6")
// only beyond 15 integer digits or below 0.00001.
std::string floatToStr(double value);

// An integer as its digits, "-" in front when negative.
std::string intToStr(int64_t value);

// Text to number with the regional decimal separator; blanks around it are
// allowed, group separators are not. Raises ConversionError
// "'x' is not a valid floating point value".
double strToFloat(std::string_view text);
bool tryStrToFloat(std::string_view text, double& value);

// Text to integer (digits with an optional sign, blanks around). Raises
// ConversionError "'x' is not a valid integer value".
int64_t strToInt(std::string_view text);

}  // namespace db
