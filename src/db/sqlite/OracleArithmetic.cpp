#include "db/sqlite/OracleArithmetic.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

#include "db/sqlite/DecimalRounding.h"
#include "db/sqlite/OracleError.h"

namespace db::sqlite {

namespace {

// Oracle's NUMBER stops short of 10^126.
constexpr double kNumberLimit = 1e126;
constexpr double kSecondsPerDay = 86400.0;

double checked(double result) {
    if (!(std::fabs(result) < kNumberLimit))
        throw oracleError(1426, "numeric overflow");
    return result;
}

// An operand or result: whole numbers stay exact integers while they fit.
struct Number {
    std::optional<int64_t> whole;
    double value = 0;
};

Number numberOf(const Argument& argument) {
    if (argument.isInteger())
        return {argument.integer(), static_cast<double>(argument.integer())};
    return {std::nullopt, argument.number()};
}

std::optional<int64_t> wholeResult(char op, int64_t a, int64_t b) {
    int64_t result = 0;
    const bool overflow = op == '+'   ? __builtin_add_overflow(a, b, &result)
                          : op == '-' ? __builtin_sub_overflow(a, b, &result)
                                      : __builtin_mul_overflow(a, b, &result);
    return overflow ? std::nullopt : std::optional<int64_t>(result);
}

// Sums and differences of decimals end at the finer operand's last place,
// products at the sum of both; quotients and results of operands without a
// short decimal keep 15 significant digits.
double decimalResult(char op, double a, double b) {
    if (op == '/') {
        if (b == 0)
            throw oracleError(1476, "divisor is equal to zero");
        return roundToSignificantDigits(checked(a / b));
    }
    const double result = checked(op == '+' ? a + b : op == '-' ? a - b : a * b);
    const std::optional<int> placesA = decimalPlaces(a);
    const std::optional<int> placesB = decimalPlaces(b);
    if (!placesA || !placesB)
        return roundToSignificantDigits(result);
    return roundToPlaces(result, op == '*' ? *placesA + *placesB : std::max(*placesA, *placesB));
}

Number combined(char op, const Number& a, const Number& b) {
    if (op != '/' && a.whole && b.whole) {
        if (std::optional<int64_t> whole = wholeResult(op, *a.whole, *b.whole))
            return {whole, static_cast<double>(*whole)};
    }
    return {std::nullopt, decimalResult(op, a.value, b.value)};
}

void setResult(sqlite3_context* context, const Number& number) {
    if (number.whole)
        return setInteger(context, *number.whole);
    setNumber(context, number.value);
}

template <char Op>
void arithmetic(sqlite3_context* context, const Arguments& args) {
    if (args.anyNull())
        return sqlite3_result_null(context);
    setResult(context, combined(Op, numberOf(args[0]), numberOf(args[1])));
}

// ora_chain('+-', a, b, c) is a + b - c: a long chain of operators of one
// precedence is one call, which SQLite's parser takes at any length.
void chain(sqlite3_context* context, const Arguments& args) {
    const std::string operators = args[0].text();
    if (args.size() < 3 || static_cast<int>(operators.size()) != args.size() - 2)
        throw oracleError(909, "invalid number of arguments");
    if (args.anyNull())
        return sqlite3_result_null(context);
    Number result = numberOf(args[1]);
    for (size_t i = 0; i < operators.size(); ++i)
        result = combined(operators[i], result, numberOf(args[static_cast<int>(i) + 2]));
    setResult(context, result);
}

// SUM and AVG add up in binary; Oracle's decimal total has 15 digits here too.
void decimal(sqlite3_context* context, const Arguments& args) {
    if (args[0].isNull() || args[0].isInteger())
        return setArgument(context, args[0]);
    setNumber(context, roundToSignificantDigits(checked(args[0].number())));
}

// Dates hold whole seconds; counting in seconds keeps a difference of whole
// seconds exact.
double wholeSeconds(double days) {
    return std::round(days * kSecondsPerDay);
}

// Written as every other date is: the whole days plus the second of the day.
void setDate(sqlite3_context* context, double seconds) {
    const double days = std::floor(checked(seconds) / kSecondsPerDay);
    setReal(context, days + (seconds - days * kSecondsPerDay) / kSecondsPerDay);
}

void dateAdd(sqlite3_context* context, const Arguments& args) {
    if (args.anyNull())
        return sqlite3_result_null(context);
    setDate(context, wholeSeconds(args[0].date()) + wholeSeconds(args[1].number()));
}

void dateSubtract(sqlite3_context* context, const Arguments& args) {
    if (args.anyNull())
        return sqlite3_result_null(context);
    setDate(context, wholeSeconds(args[0].date()) - wholeSeconds(args[1].number()));
}

void dateDifference(sqlite3_context* context, const Arguments& args) {
    if (args.anyNull())
        return sqlite3_result_null(context);
    const double seconds = wholeSeconds(args[0].date()) - wholeSeconds(args[1].date());
    setNumber(context, seconds / kSecondsPerDay);
}

const ScalarFunction kArithmeticFunctions[] = {
    {"ora_add", 2, 2, guarded<arithmetic<'+'>>},
    {"ora_sub", 2, 2, guarded<arithmetic<'-'>>},
    {"ora_mul", 2, 2, guarded<arithmetic<'*'>>},
    {"ora_div", 2, 2, guarded<arithmetic<'/'>>},
    {"ora_chain", kVariadic, kVariadic, guarded<chain>},
    {"ora_decimal", 1, 1, guarded<decimal>},
    {"ora_date_add", 2, 2, guarded<dateAdd>},
    {"ora_date_sub", 2, 2, guarded<dateSubtract>},
    {"ora_date_diff", 2, 2, guarded<dateDifference>},
};

}  // namespace

std::span<const ScalarFunction> arithmeticFunctions() {
    return kArithmeticFunctions;
}

}  // namespace db::sqlite
