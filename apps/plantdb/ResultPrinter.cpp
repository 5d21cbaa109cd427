#include "plantdb/ResultPrinter.h"

#include <cmath>
#include <cstdio>

#include "db/DateTimeText.h"

namespace plantdb {

namespace {

std::string stripTrailingZeros(std::string text) {
    if (text.find('.') == std::string::npos)
        return text;
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.')
        text.pop_back();
    return text;
}

std::string dateTimeText(double days) {
    db::DateParts p = db::decodeDateTime(days);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%02d/%02d/%04d %02d:%02d:%02d", p.day, p.month, p.year,
                  p.hour, p.minute, p.second);
    return buffer;
}

std::string cellText(const db::Value& value) {
    switch (value.kind()) {
        case db::Value::Kind::Unassigned:
        case db::Value::Kind::Null:
            return {};
        case db::Value::Kind::Integer:
            return std::to_string(value.integer());
        case db::Value::Kind::Double:
            return plainNumber(value.real());
        case db::Value::Kind::Text:
            return value.text();
        case db::Value::Kind::DateTime:
            return dateTimeText(value.dateTime().days);
    }
    return {};
}

}  // namespace

std::string plainNumber(double value) {
    if (value == 0)
        return "0";
    // 15 significant digits, as the database keeps them, laid out without an exponent.
    int exponent = static_cast<int>(std::floor(std::log10(std::fabs(value))));
    int decimals = std::max(0, 14 - exponent);
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    return stripTrailingZeros(buffer);
}

void printResult(const db::StatementResult& result, std::ostream& out) {
    if (result.columns.empty())
        return;
    for (size_t c = 0; c < result.columns.size(); ++c) {
        out << (c ? "\t" : "") << result.columns[c].name;
    }
    out << '\n';
    for (const auto& row : result.rows) {
        for (size_t c = 0; c < row.size(); ++c) {
            out << (c ? "\t" : "") << cellText(row[c]);
        }
        out << '\n';
    }
}

}  // namespace plantdb
