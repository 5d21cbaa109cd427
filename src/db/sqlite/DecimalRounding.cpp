#include "db/sqlite/DecimalRounding.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace db::sqlite {

namespace {

constexpr int kSignificantDigits = 15;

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

double floorDecimal(double value) {
    const double whole = truncDecimal(value, 0);
    return whole > asDecimal(value) ? whole - 1 : whole;
}

double ceilDecimal(double value) {
    const double whole = truncDecimal(value, 0);
    return whole < asDecimal(value) ? whole + 1 : whole;
}

}  // namespace db::sqlite
