#include "db/sqlite/OracleBuiltins.h"

namespace db::sqlite {

namespace {

using Form = OracleBuiltin::Form;
using Result = OracleBuiltin::Result;

constexpr OracleBuiltin kBuiltins[] = {
    {"COUNT", "COUNT", 1, 1, Form::Aggregate, Result::Number},
    {"SUM", "SUM", 1, 1, Form::Aggregate, Result::Number},
    {"AVG", "AVG", 1, 1, Form::Aggregate, Result::Number},
    {"MIN", "MIN", 1, 1, Form::Aggregate, Result::FirstKnownArgument},
    {"MAX", "MAX", 1, 1, Form::Aggregate, Result::FirstKnownArgument},
    {"NVL", "ifnull", 2, 2, Form::Plain, Result::FirstKnownArgument},
    {"NVL2", "ora_nvl2", 3, 3, Form::Plain, Result::FirstKnownAfterFirst},
    {"DECODE", "", 3, -1, Form::Decode, Result::FirstKnownArgument},
    {"COALESCE", "coalesce", 2, -1, Form::Plain, Result::FirstKnownArgument},
    {"NULLIF", "nullif", 2, 2, Form::Plain, Result::FirstKnownArgument},
    {"TRUNC", "ora_trunc", 1, 2, Form::DateOrNumber, Result::Number},
    {"ROUND", "ora_round", 1, 2, Form::DateOrNumber, Result::Number},
    {"TO_CHAR", "ora_to_char", 1, 3, Form::ToChar, Result::Text},
    {"TO_DATE", "ora_to_date", 1, 3, Form::Plain, Result::DateTime},
    {"TO_NUMBER", "ora_to_number", 1, 3, Form::Plain, Result::Number},
    {"SUBSTR", "ora_substr", 2, 3, Form::Plain, Result::Text},
    {"INSTR", "ora_instr", 2, 4, Form::Plain, Result::Number},
    {"UPPER", "ora_upper", 1, 1, Form::Plain, Result::Text},
    {"LOWER", "ora_lower", 1, 1, Form::Plain, Result::Text},
    {"TRIM", "ora_trim", 1, 1, Form::Plain, Result::Text},
    {"LTRIM", "ora_ltrim", 1, 2, Form::Plain, Result::Text},
    {"RTRIM", "ora_rtrim", 1, 2, Form::Plain, Result::Text},
    {"LPAD", "ora_lpad", 2, 3, Form::Plain, Result::Text},
    {"RPAD", "ora_rpad", 2, 3, Form::Plain, Result::Text},
    {"REPLACE", "ora_replace", 2, 3, Form::Plain, Result::Text},
    {"LENGTH", "ora_length", 1, 1, Form::Plain, Result::Number},
    {"CONCAT", "ora_concat", 2, 2, Form::Plain, Result::Text},
    {"CHR", "ora_chr", 1, 1, Form::Plain, Result::Text},
    {"FLOOR", "ora_floor", 1, 1, Form::Plain, Result::Number},
    {"CEIL", "ora_ceil", 1, 1, Form::Plain, Result::Number},
    {"MOD", "ora_mod", 2, 2, Form::Plain, Result::Number},
    {"SIGN", "ora_sign", 1, 1, Form::Plain, Result::Number},
    {"POWER", "ora_power", 2, 2, Form::Plain, Result::Number},
    {"ABS", "ora_abs", 1, 1, Form::Plain, Result::Number},
    {"GREATEST", "ora_greatest", 1, -1, Form::Plain, Result::FirstKnownArgument},
    {"LEAST", "ora_least", 1, -1, Form::Plain, Result::FirstKnownArgument},
    {"ADD_MONTHS", "ora_add_months", 2, 2, Form::Plain, Result::DateTime},
    {"LAST_DAY", "ora_last_day", 1, 1, Form::Plain, Result::DateTime},
    {"MONTHS_BETWEEN", "ora_months_between", 2, 2, Form::Plain, Result::Number},
    {"NEXT_DAY", "ora_next_day", 2, 2, Form::Plain, Result::DateTime},
    {"INITCAP", "ora_initcap", 1, 1, Form::Plain, Result::Text},
    {"NLS_UPPER", "ora_nls_upper", 1, 2, Form::Plain, Result::Text},
    {"NLS_LOWER", "ora_nls_lower", 1, 2, Form::Plain, Result::Text},
    {"NLS_INITCAP", "ora_initcap", 1, 2, Form::Plain, Result::Text},
    {"ASCII", "ora_ascii", 1, 1, Form::Plain, Result::Number},
    {"TRANSLATE", "ora_translate", 3, 3, Form::Plain, Result::Text},
    {"SOUNDEX", "ora_soundex", 1, 1, Form::Plain, Result::Text},
    {"LENGTHB", "ora_lengthb", 1, 1, Form::Plain, Result::Number},
    {"SQRT", "ora_sqrt", 1, 1, Form::Plain, Result::Number},
    {"EXP", "ora_exp", 1, 1, Form::Plain, Result::Number},
    {"LN", "ora_ln", 1, 1, Form::Plain, Result::Number},
    {"LOG", "ora_log", 2, 2, Form::Plain, Result::Number},
    {"REMAINDER", "ora_remainder", 2, 2, Form::Plain, Result::Number},
    {"BITAND", "ora_bitand", 2, 2, Form::Plain, Result::Number},
    {"SIN", "ora_sin", 1, 1, Form::Plain, Result::Number},
    {"COS", "ora_cos", 1, 1, Form::Plain, Result::Number},
    {"TAN", "ora_tan", 1, 1, Form::Plain, Result::Number},
    {"ASIN", "ora_asin", 1, 1, Form::Plain, Result::Number},
    {"ACOS", "ora_acos", 1, 1, Form::Plain, Result::Number},
    {"ATAN", "ora_atan", 1, 1, Form::Plain, Result::Number},
    {"ATAN2", "ora_atan2", 2, 2, Form::Plain, Result::Number},
    {"SINH", "ora_sinh", 1, 1, Form::Plain, Result::Number},
    {"COSH", "ora_cosh", 1, 1, Form::Plain, Result::Number},
    {"TANH", "ora_tanh", 1, 1, Form::Plain, Result::Number},
    // The parser writes TRIM(... FROM s), EXTRACT(f FROM d) and CAST(x AS t)
    // under names no statement can spell: TRIM FROM(s, set, side), EXTRACT
    // FROM(field, d), CAST AS NUMBER(x, p, s), CAST AS TEXT(x, n, kind), CAST
    // AS DATE(x).
    {"TRIM FROM", "ora_trim_from", 3, 3, Form::Plain, Result::Text},
    {"EXTRACT FROM", "ora_extract", 2, 2, Form::Plain, Result::Number},
    {"CAST AS NUMBER", "ora_cast_number", 3, 3, Form::Plain, Result::Number},
    {"CAST AS TEXT", "ora_cast_text", 3, 3, Form::ToChar, Result::Text},
    {"CAST AS DATE", "ora_cast_date", 1, 1, Form::Plain, Result::DateTime},
};

}  // namespace

const OracleBuiltin* findOracleBuiltin(std::string_view upperName) {
    for (const OracleBuiltin& builtin : kBuiltins) {
        if (builtin.oracleName == upperName)
            return &builtin;
    }
    return nullptr;
}

}  // namespace db::sqlite
