#include "plantdb/ParamValue.h"

#include <optional>
#include <regex>
#include <string>

#include "db/DateTimeText.h"
#include "db/Exceptions.h"

namespace plantdb {

namespace {

const std::regex kNumber(R"(^[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?$)");
const std::regex kName(R"(^[A-Za-z0-9_]+$)");

std::optional<db::Value> asNumber(const std::string& text) {
    if (!std::regex_match(text, kNumber))
        return std::nullopt;
    return db::Value(std::stod(text));
}

std::optional<db::Value> asDate(const std::string& text) {
    try {
        return db::Value(db::DateTime{db::strToDateTime(text)});
    } catch (const db::ConversionError&) {
        return std::nullopt;
    }
}

db::Value guessed(const std::string& text) {
    if (std::optional<db::Value> number = asNumber(text))
        return *number;
    if (std::optional<db::Value> date = asDate(text))
        return *date;
    return db::Value(text);
}

db::Value typed(const std::string& name, const std::string& type, const std::string& text) {
    if (type == "text")
        return db::Value(text);
    if (type == "number") {
        if (std::optional<db::Value> number = asNumber(text))
            return *number;
        throw BadParam("--param " + name + ": '" + text + "' is not a number (e.g. -12.5)");
    }
    if (type == "date") {
        if (std::optional<db::Value> date = asDate(text))
            return *date;
        throw BadParam("--param " + name + ": '" + text +
                       "' is not a date (dd/mm/yyyy, optionally hh:nn or hh:nn:ss)");
    }
    throw BadParam("--param " + name + ": unknown type '" + type +
                   "' (text, number, date or null)");
}

}  // namespace

NamedValue parseParam(std::string_view option) {
    const size_t equals = option.find('=');
    const std::string head(option.substr(0, equals));
    const size_t colon = head.find(':');
    const std::string name = head.substr(0, colon);
    if (!std::regex_match(name, kName))
        throw BadParam("--param needs NAME=VALUE or NAME:TYPE=VALUE");
    const std::string type = colon == std::string::npos ? "" : head.substr(colon + 1);
    if (type == "null") {
        if (equals != std::string_view::npos)
            throw BadParam("--param " + name + ":null takes no value");
        return {name, db::Value::null()};
    }
    if (equals == std::string_view::npos)
        throw BadParam("--param needs NAME=VALUE or NAME:TYPE=VALUE");
    const std::string text(option.substr(equals + 1));
    return {name, type.empty() ? guessed(text) : typed(name, type, text)};
}

}  // namespace plantdb
