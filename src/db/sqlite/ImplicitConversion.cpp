#include "db/sqlite/ImplicitConversion.h"

#include <algorithm>

#include "db/sqlite/OracleDateFormat.h"
#include "db/sqlite/OracleError.h"
#include "db/sqlite/OracleNumberFormat.h"

namespace db::sqlite {

std::string numberAsText(double value, const NlsSettings& nls) {
    std::string text = numberToText(value);
    std::replace(text.begin(), text.end(), '.', nls.decimal);
    return text;
}

double textAsNumber(std::string_view text, const NlsSettings& nls) {
    if (nls.decimal == '.')
        return toNumber(text);
    if (text.find('.') != std::string_view::npos)
        throw oracleError(1722, "invalid number");
    std::string plain(text);
    std::replace(plain.begin(), plain.end(), nls.decimal, '.');
    return toNumber(plain);
}

std::string dateAsText(double date, const NlsSettings& nls) {
    return toCharDate(date, nls.dateFormat, nls.dateLanguage);
}

double textAsDate(std::string_view text, const NlsSettings& nls, const CivilDate& today) {
    return toDate(text, nls.dateFormat, today, nls.dateLanguage);
}

}  // namespace db::sqlite
