#include "db/sqlite/DecimalRounding.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace db::sqlite {

namespace {

constexpr int kSignificantDigits = 15;

constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                   1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                   1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr int kLargestExactPower = 22;
// Beyond 2^53 a double holds no fraction, so there is nothing to round.
constexpr double kExactIntegers = 9007199254740992.0;
// A decimal scaled to a whole number lands within a few units in the last place of it.
constexpr double kScalingError = 4.0 * 2.220446049250313e-16;

// The power of ten of the leading digit: 4.35 -> 0, 0.012 -> -2.
int leadingExponent(double value) {
    return static_cast<int>(std::floor(std::log10(std::fabs(value))));
}

DecimalDigits normalized(DecimalDigits value) {
    while (!value.digits.empty() && value.digits.back() == '0')
        value.digits.pop_back();
    if (value.digits.empty())
        return {};
    return value;
}

void addOneAtLastDigit(DecimalDigits& value) {
    int i = static_cast<int>(value.digits.size()) - 1;
    while (i >= 0 && value.digits[i] == '9')
        value.digits[i--] = '0';
    if (i < 0) {
        value.digits.insert(value.digits.begin(), '1');
        ++value.pointPosition;
    } else {
        ++value.digits[i];
    }
}

// Applies a decimal operation to a double, leaving infinities and NaN alone.
template <typename Operation>
double onDecimal(double value, Operation operation) {
    if (!std::isfinite(value))
        return value;
    return toDouble(operation(toDecimal(value)));
}

// The double nearest to the decimal the value stands for.
double asDecimal(double value) {
    return onDecimal(value, [](DecimalDigits d) { return d; });
}

}  // namespace

DecimalDigits toDecimal(double value) {
    if (value == 0 || !std::isfinite(value))
        return {};
    char text[40];
    std::snprintf(text, sizeof text, "%.*e", kSignificantDigits - 1, std::fabs(value));
    DecimalDigits result;
    result.negative = value < 0;
    const char* p = text;
    for (; *p != 'e'; ++p) {
        if (*p != '.')
            result.digits += *p;
    }
    result.pointPosition = std::atoi(p + 1) + 1;
    return normalized(result);
}

double toDouble(const DecimalDigits& decimal) {
    if (decimal.isZero())
        return 0.0;
    std::string text = (decimal.negative ? "-0." : "0.") + decimal.digits + "e" +
                       std::to_string(decimal.pointPosition);
    return std::strtod(text.c_str(), nullptr);
}

DecimalDigits roundDecimal(DecimalDigits value, int places) {
    const long keep = static_cast<long>(value.pointPosition) + places;
    if (keep >= static_cast<long>(value.digits.size()))
        return value;
    if (keep < 0)
        return {};
    const bool roundsUp = value.digits[keep] >= '5';
    value.digits.resize(keep);
    if (roundsUp)
        addOneAtLastDigit(value);
    return normalized(value);
}

DecimalDigits truncDecimal(DecimalDigits value, int places) {
    const long keep = static_cast<long>(value.pointPosition) + places;
    if (keep >= static_cast<long>(value.digits.size()))
        return value;
    if (keep <= 0)
        return {};
    value.digits.resize(keep);
    return normalized(value);
}

double roundDecimal(double value, int places) {
    return onDecimal(value, [places](DecimalDigits d) { return roundDecimal(d, places); });
}

double truncDecimal(double value, int places) {
    return onDecimal(value, [places](DecimalDigits d) { return truncDecimal(d, places); });
}

std::optional<int> decimalPlaces(double value) {
    if (!std::isfinite(value))
        return std::nullopt;
    if (value == std::trunc(value))
        return 0;
    const int mostPlaces =
        std::min(kSignificantDigits - 1 - leadingExponent(value), kLargestExactPower);
    for (int places = 1; places <= mostPlaces; ++places) {
        const double scaled = value * kPowersOfTen[places];
        if (std::fabs(scaled - std::nearbyint(scaled)) <= std::fabs(scaled) * kScalingError)
            return places;
    }
    return std::nullopt;
}

// Dividing the exact whole number by an exact power of ten rounds once, to the
// double nearest the decimal.
double roundToPlaces(double value, int places) {
    if (!std::isfinite(value) || places > kLargestExactPower)
        return value;
    if (places < 0)
        return roundDecimal(value, places);
    const double scaled = value * kPowersOfTen[places];
    if (std::fabs(scaled) >= kExactIntegers)
        return value;
    return std::round(scaled) / kPowersOfTen[places];
}

double roundToSignificantDigits(double value) {
    if (value == 0 || !std::isfinite(value))
        return value;
    const int places = kSignificantDigits - 1 - leadingExponent(value);
    if (places > kLargestExactPower)
        return roundDecimal(value, places);
    return roundToPlaces(value, places);
}

double floorDecimal(double value) {
    const double whole = truncDecimal(value, 0);
    return whole > asDecimal(value) ? whole - 1 : whole;
}

double ceilDecimal(double value) {
    const double whole = truncDecimal(value, 0);
    return whole < asDecimal(value) ? whole + 1 : whole;
}

}  // namespace db::sqlite
