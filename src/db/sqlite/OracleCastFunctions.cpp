#include "db/sqlite/OracleCastFunctions.h"

#include "db/sqlite/DecimalRounding.h"
#include "db/sqlite/ImplicitConversion.h"
#include "db/sqlite/OracleDateFormat.h"
#include "db/sqlite/OracleError.h"
#include "db/sqlite/OracleFunctionCall.h"
#include "db/sqlite/OracleText.h"

#include <algorithm>

namespace db::sqlite {

namespace {

double numberOf(const Argument& argument, const NlsSettings& nls) {
    return argument.isNumber() ? argument.number() : textAsNumber(argument.text(), nls);
}

// NUMBER(p, s) rounds to s places and holds p - s digits before the point.
void castNumber(sqlite3_context* context, const Arguments& args) {
    if (args[0].isNull())
        return sqlite3_result_null(context);
    double value = numberOf(args[0], args.nls());
    if (!args[2].isNull())
        value = roundDecimal(value, static_cast<int>(args[2].integer()));
    if (!args[1].isNull()) {
        const int64_t wholeDigits = args[1].integer() - (args[2].isNull() ? 0 : args[2].integer());
        const DecimalDigits d = toDecimal(value);
        if (!d.isZero() && d.pointPosition > wholeDigits)
            throw oracleError(1438,
                              "value larger than specified precision allowed for this column");
    }
    setNumber(context, value);
}

void setSizedText(sqlite3_context* context, std::string text, const Arguments& args) {
    const auto length = static_cast<std::size_t>(std::max<int64_t>(args[1].integer(), 0));
    const std::size_t characters = characterCount(text);
    if (characters > length)
        throw oracleError(25137, "Data value out of range");
    if (args[2].text() == "CHAR")
        text.append(length - characters, ' ');
    setText(context, text);
}

void castNumberToText(sqlite3_context* context, const Arguments& args) {
    if (args[0].isNull())
        return sqlite3_result_null(context);
    const std::string text =
        args[0].isNumber() ? numberAsText(args[0].number(), args.nls()) : args[0].text();
    setSizedText(context, text, args);
}

void castDateToText(sqlite3_context* context, const Arguments& args) {
    if (args[0].isNull())
        return sqlite3_result_null(context);
    const NlsSettings& nls = args.nls();
    setSizedText(context, toCharDate(args[0].date(), nls.dateFormat, nls.dateLanguage), args);
}

void castDate(sqlite3_context* context, const Arguments& args) {
    if (args[0].isNull())
        return sqlite3_result_null(context);
    if (args[0].isNumber())
        return setReal(context, args[0].number());
    const NlsSettings& nls = args.nls();
    setReal(context, toDate(args[0].text(), nls.dateFormat, today(), nls.dateLanguage));
}

const ScalarFunction kCastFunctions[] = {
    {"ora_cast_number", 3, 3, guarded<castNumber>},
    {"ora_cast_text_num", 3, 3, guarded<castNumberToText>},
    {"ora_cast_text_date", 3, 3, guarded<castDateToText>},
    // Left-out year and month default to today's, so the result depends on the day.
    {"ora_cast_date", 1, 1, guarded<castDate>, false},
};

}  // namespace

void registerOracleCastFunctions(sqlite3* db, const NlsSettings& nls) {
    registerScalarFunctions(db, nls, kCastFunctions);
}

}  // namespace db::sqlite
