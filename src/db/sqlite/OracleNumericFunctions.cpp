#include "db/sqlite/OracleNumericFunctions.h"

#include "db/sqlite/DecimalRounding.h"
#include "db/sqlite/OracleError.h"
#include "db/sqlite/OracleFunctionCall.h"

#include <cmath>

namespace db::sqlite {

namespace {

DatabaseError outOfRange(const Argument& argument) {
    return oracleError(1428, "argument '" + argument.text() + "' is out of range");
}

// The result rounded to the 15 significant digits a double carries, so that
// SQRT(4) is 2 and LOG(10, 1000) is 3, as Oracle's decimal results are.
void setResult(sqlite3_context* context, double value) {
    if (std::isinf(value))
        throw oracleError(1426, "numeric overflow");
    setNumber(context, toDouble(toDecimal(value)));
}

bool negative(double value) {
    return value < 0;
}
bool notPositive(double value) {
    return value <= 0;
}
bool outsideUnit(double value) {
    return value < -1 || value > 1;
}
bool never(double) {
    return false;
}

// A function of one number; Oracle refuses the arguments Refused names with ORA-01428.
template <double (*Operation)(double), bool (*Refused)(double) = never>
void unary(sqlite3_context* context, const Arguments& args) {
    if (args.anyNull())
        return sqlite3_result_null(context);
    const double value = args[0].number();
    if (Refused(value))
        throw outOfRange(args[0]);
    setResult(context, Operation(value));
}

double naturalLog(double value) {
    return std::log(value);
}

void logarithm(sqlite3_context* context, const Arguments& args) {
    if (args.anyNull())
        return sqlite3_result_null(context);
    const double base = args[0].number();
    const double value = args[1].number();
    if (base <= 0 || base == 1)
        throw outOfRange(args[0]);
    if (value <= 0)
        throw outOfRange(args[1]);
    setResult(context, std::log(value) / std::log(base));
}

// REMAINDER rounds the quotient half to even, where MOD truncates it.
void remainder(sqlite3_context* context, const Arguments& args) {
    if (args.anyNull())
        return sqlite3_result_null(context);
    const double dividend = args[0].number();
    const double divisor = args[1].number();
    if (divisor == 0)
        throw oracleError(1476, "divisor is equal to zero");
    const double quotient = toDouble(toDecimal(dividend / divisor));
    setResult(context, dividend - divisor * std::nearbyint(quotient));
}

void bitwiseAnd(sqlite3_context* context, const Arguments& args) {
    if (args.anyNull())
        return sqlite3_result_null(context);
    setInteger(context, args[0].integer() & args[1].integer());
}

void arcTangent2(sqlite3_context* context, const Arguments& args) {
    if (args.anyNull())
        return sqlite3_result_null(context);
    const double y = args[0].number();
    const double x = args[1].number();
    if (y == 0 && x == 0)
        throw outOfRange(args[0]);
    setResult(context, std::atan2(y, x));
}

double squareRoot(double v) {
    return std::sqrt(v);
}
double exponential(double v) {
    return std::exp(v);
}
double sine(double v) {
    return std::sin(v);
}
double cosine(double v) {
    return std::cos(v);
}
double tangent(double v) {
    return std::tan(v);
}
double arcSine(double v) {
    return std::asin(v);
}
double arcCosine(double v) {
    return std::acos(v);
}
double arcTangent(double v) {
    return std::atan(v);
}
double hyperbolicSine(double v) {
    return std::sinh(v);
}
double hyperbolicCosine(double v) {
    return std::cosh(v);
}
double hyperbolicTangent(double v) {
    return std::tanh(v);
}

const ScalarFunction kNumericFunctions[] = {
    {"ora_sqrt", 1, 1, guarded<unary<squareRoot, negative>>},
    {"ora_exp", 1, 1, guarded<unary<exponential>>},
    {"ora_ln", 1, 1, guarded<unary<naturalLog, notPositive>>},
    {"ora_log", 2, 2, guarded<logarithm>},
    {"ora_remainder", 2, 2, guarded<remainder>},
    {"ora_bitand", 2, 2, guarded<bitwiseAnd>},
    {"ora_sin", 1, 1, guarded<unary<sine>>},
    {"ora_cos", 1, 1, guarded<unary<cosine>>},
    {"ora_tan", 1, 1, guarded<unary<tangent>>},
    {"ora_asin", 1, 1, guarded<unary<arcSine, outsideUnit>>},
    {"ora_acos", 1, 1, guarded<unary<arcCosine, outsideUnit>>},
    {"ora_atan", 1, 1, guarded<unary<arcTangent>>},
    {"ora_atan2", 2, 2, guarded<arcTangent2>},
    {"ora_sinh", 1, 1, guarded<unary<hyperbolicSine>>},
    {"ora_cosh", 1, 1, guarded<unary<hyperbolicCosine>>},
    {"ora_tanh", 1, 1, guarded<unary<hyperbolicTangent>>},
};

}  // namespace

void registerOracleNumericFunctions(sqlite3* db, const NlsSettings& nls) {
    registerScalarFunctions(db, nls, kNumericFunctions);
}

}  // namespace db::sqlite
