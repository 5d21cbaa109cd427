#include "db/sqlite/OracleDateFunctions.h"

#include "db/sqlite/DateLanguage.h"
#include "db/sqlite/OracleDate.h"
#include "db/sqlite/OracleError.h"
#include "db/sqlite/OracleFunctionCall.h"
#include "db/sqlite/OracleText.h"

#include <cmath>

namespace db::sqlite {

namespace {

// 1 = Sunday ... 7 = Saturday. Oracle takes the name or its abbreviation and
// ignores whatever follows the abbreviation.
int weekdayNamed(std::string_view name, const DateLanguage& language) {
    const std::string upper = upperText(trimText(name, " ", TrimSide::Both));
    for (std::size_t i = 0; i < language.dayAbbreviations.size(); ++i) {
        if (upper.starts_with(language.dayAbbreviations[i]))
            return static_cast<int>(i) + 1;
    }
    throw oracleError(1846, "not a valid day of the week");
}

// The first day named after the date, keeping its time of day.
void nextDay(sqlite3_context* context, const Arguments& args) {
    if (args.anyNull())
        return sqlite3_result_null(context);
    const double date = args[0].date();
    const int wanted = weekdayNamed(args[1].text(), dateLanguage(args.nls().dateLanguage));
    const int ahead = (wanted - dayOfWeek(date) + 7) % 7;
    setReal(context, date + (ahead == 0 ? 7 : ahead));
}

// Arguments: the field (YEAR ... SECOND) and the date. A DATE has no time
// fields for EXTRACT.
void extract(sqlite3_context* context, const Arguments& args) {
    const std::string field = args[0].text();
    if (field == "HOUR" || field == "MINUTE" || field == "SECOND")
        throw oracleError(30076, "invalid extract field for extract source");
    if (args[1].isNull())
        return sqlite3_result_null(context);
    const CivilDate date = splitDateTime(args[1].date()).date;
    setInteger(context, field == "YEAR" ? date.year : field == "MONTH" ? date.month : date.day);
}

const ScalarFunction kDateFunctions[] = {
    {"ora_next_day", 2, 2, guarded<nextDay>},
    {"ora_extract", 2, 2, guarded<extract>},
};

}  // namespace

void registerOracleDateFunctions(sqlite3* db, const NlsSettings& nls) {
    registerScalarFunctions(db, nls, kDateFunctions);
}

}  // namespace db::sqlite
