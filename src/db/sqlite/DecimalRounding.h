#pragma once

#include <optional>
#include <string>

namespace db::sqlite {

// A number written in decimal: 0.d1d2d3... x 10^pointPosition, digits without
// leading or trailing zeros (empty for zero).
struct DecimalDigits {
    bool negative = false;
    std::string digits;
    int pointPosition = 0;

    bool isZero() const { return digits.empty(); }
};

// The decimal a double stands for, to 15 significant digits: results of binary
// arithmetic such as 4.35 * 100 read back as the decimal Oracle would hold.
DecimalDigits toDecimal(double value);
double toDouble(const DecimalDigits& decimal);

// Rounding on the decimal form; negative places work left of the point.
DecimalDigits roundDecimal(DecimalDigits value, int places);  // half away from zero
DecimalDigits truncDecimal(DecimalDigits value, int places);  // toward zero

double roundDecimal(double value, int places);
double truncDecimal(double value, int places);
double floorDecimal(double value);
double ceilDecimal(double value);

// Fast forms for arithmetic on every row. The decimal places of the decimal of
// up to 15 significant digits a double stands for (4.35 -> 2); none when the
// double needs more digits (1.0 / 3).
std::optional<int> decimalPlaces(double value);
// The double nearest to the value rounded to that many places; a value the
// places do not shorten comes back as it is.
double roundToPlaces(double value, int places);
double roundToSignificantDigits(double value);

}  // namespace db::sqlite
