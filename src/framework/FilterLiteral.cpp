#include "framework/FilterLiteral.h"

#include <QDate>
#include <QString>
#include <charconv>
#include <cmath>

#include "db/NumberText.h"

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

std::string numberLiteral(const std::string& value) {
    double number = 0;
    if (!db::tryStrToFloat(value, number) || !std::isfinite(number))
        throw InvalidFilterValue();
    char buffer[32];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, number);
    return std::string(buffer, written.ptr);
}

bool onlyNumberCharacters(const std::string& value) {
    return value.find_first_not_of("0123456789+-.,eE \t") == std::string::npos;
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
            if (!onlyNumberCharacters(value))
                throw InvalidFilterValue();
            return numberLiteral(value);
    }
}

}  // namespace framework
