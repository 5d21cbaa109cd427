#pragma once

#include <string_view>

namespace db::sqlite {

// How the translator carries an Oracle built-in function over to SQLite.
struct OracleBuiltin {
    enum class Form {
        Plain,         // sqliteName(args)
        Aggregate,     // native aggregate, DISTINCT allowed
        Decode,        // CASE WHEN e IS s1 THEN r1 ... END
        DateOrNumber,  // TRUNC, ROUND: picked by the argument's type
        ToChar,        // TO_CHAR: date, number or text form by the argument's type
    };
    enum class Result {
        Number,
        Text,
        DateTime,
        FirstKnownArgument,    // the first argument whose type is known
        FirstKnownAfterFirst,  // NVL2: the first known of the result arguments
    };
    std::string_view oracleName;
    std::string_view sqliteName;  // for DateOrNumber and ToChar: the prefix of the two names
    int minArgs;
    int maxArgs;  // -1: no upper bound
    Form form;
    Result result;
};

// The built-in function of that upper-case name, or null when the dialect has
// none of that name.
const OracleBuiltin* findOracleBuiltin(std::string_view upperName);

}  // namespace db::sqlite
