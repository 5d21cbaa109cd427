#include "framework/FilterLiteral.h"

#include <QDate>
#include <QString>
#include <cmath>
#include <vector>

#include "db/NumberText.h"
#include "db/RegionalSettings.h"
#include "host/TextConversions.h"

namespace framework {

namespace {

std::string textLiteral(const std::string& value) {
    std::string literal = "'";
    for (char c : value)
        literal += c == '\'' ? std::string("''") : std::string(1, c);
    return literal + "'";
}

std::string dateLiteral(const std::string& value) {
    const QDate date = QDate::fromString(QString::fromStdString(value).trimmed(), "d/M/yyyy");
    if (!date.isValid())
        throw InvalidFilterDate();
    return "TO_DATE('" + date.toString("dd/MM/yyyy").toStdString() + "', 'DD-MM-YYYY')";
}

// The number as the user typed it, its digits unchanged (a float would round
// beyond 15 of them): only the regional decimal separator becomes a full stop
// and a leading "+" goes, so nothing but a number reaches the statement.
std::string numberLiteral(const std::string& value) {
    double number = 0;
    if (!db::tryStrToFloat(value, number) || !std::isfinite(number))
        throw InvalidFilterValue();
    std::string literal = value.front() == '+' ? value.substr(1) : value;
    const std::string& separator = db::RegionalSettings::current().decimalSeparator;
    if (const size_t at = literal.find(separator); at != std::string::npos)
        literal.replace(at, separator.size(), ".");
    return literal;
}

std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    size_t begin = 0;
    for (size_t at = text.find(separator); at != std::string::npos;
         at = text.find(separator, begin)) {
        parts.push_back(text.substr(begin, at - begin));
        begin = at + 1;
    }
    parts.push_back(text.substr(begin));
    return parts;
}

}  // namespace

std::string filterLiteral(db::FieldType type, const std::string& value) {
    switch (db::fieldFamily(type)) {
        case db::FieldFamily::Text:
            return textLiteral(value);
        case db::FieldFamily::Date:
        case db::FieldFamily::DateTime:
            return dateLiteral(value);
        default:
            return numberLiteral(host::trim(value));
    }
}

std::string filterListLiteral(db::FieldType type, const std::string& list) {
    const char separator = list.find(';') != std::string::npos ? ';' : ',';
    std::string literals;
    for (const std::string& element : split(list, separator))
        literals += (literals.empty() ? "" : ",") + filterLiteral(type, host::trim(element));
    return "(" + literals + ")";
}

}  // namespace framework
