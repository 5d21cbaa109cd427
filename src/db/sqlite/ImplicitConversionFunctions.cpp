#include "db/sqlite/ImplicitConversionFunctions.h"

#include "db/sqlite/ImplicitConversion.h"

namespace db::sqlite {

namespace {

void asNumber(sqlite3_context* context, const Arguments& args) {
    if (args[0].isNull())
        return sqlite3_result_null(context);
    if (args[0].isNumber())
        return setArgument(context, args[0]);
    setNumber(context, args[0].number());
}

void asDate(sqlite3_context* context, const Arguments& args) {
    if (args[0].isNull())
        return sqlite3_result_null(context);
    setReal(context, args[0].date());
}

void asText(sqlite3_context* context, const Arguments& args) {
    if (args[0].isNull())
        return sqlite3_result_null(context);
    setText(context, args[0].text());
}

void dateText(sqlite3_context* context, const Arguments& args) {
    if (args[0].isNull())
        return sqlite3_result_null(context);
    setText(context, dateAsText(args[0].date(), args.nls()));
}

// A text without year or month takes today's, so the result depends on the day.
constexpr bool kDependsOnToday = false;

const ScalarFunction kConversionFunctions[] = {
    {"ora_as_number", 1, 1, guarded<asNumber>},
    {"ora_as_date", 1, 1, guarded<asDate>, kDependsOnToday},
    {"ora_as_text", 1, 1, guarded<asText>},
    {"ora_date_text", 1, 1, guarded<dateText>},
};

}  // namespace

std::span<const ScalarFunction> implicitConversionFunctions() {
    return kConversionFunctions;
}

}  // namespace db::sqlite
