#include "db/Field.h"

#include "db/Dataset.h"
#include "db/DateTimeText.h"
#include "db/NumberText.h"

namespace db {

namespace {

bool isText(const Value& v) {
    return v.kind() == Value::Kind::Text;
}

std::string timeToStr(double days) {
    DateParts p = decodeDateTime(days);
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d", p.hour, p.minute, p.second);
    return buffer;
}

}  // namespace

const Value& Field::value() const {
    return owner_->currentValue(index_);
}

const Value& Field::oldValue() const {
    return owner_->currentOldValue(index_);
}

std::string Field::asString() const {
    const Value& v = value();
    if (v.isEmpty())
        return {};
    switch (fieldFamily(type_)) {
        case FieldFamily::Date:
            return dateToStr(v.asDateTime());
        case FieldFamily::Time:
            return timeToStr(v.asDateTime());
        case FieldFamily::DateTime:
            return dateTimeToStr(v.asDateTime());
        case FieldFamily::Boolean:
            return v.asBoolean() ? "True" : "False";
        default:
            return v.asString();
    }
}

double Field::asFloat() const {
    const Value& v = value();
    if (v.isEmpty())
        return 0;
    return isText(v) ? strToFloat(v.text()) : v.asFloat();
}

int64_t Field::asInteger() const {
    const Value& v = value();
    if (v.isEmpty())
        return 0;
    return isText(v) ? strToInt(v.text()) : v.asInteger();
}

double Field::asDateTime() const {
    const Value& v = value();
    if (v.isEmpty())
        return 0;
    return isText(v) ? strToDateTime(v.text()) : v.asDateTime();
}

bool Field::asBoolean() const {
    const Value& v = value();
    if (v.isEmpty())
        return false;
    if (!isText(v))
        return v.asBoolean();
    char first = v.text().empty() ? '\0' : v.text()[0];
    return first == 'T' || first == 't' || first == 'Y' || first == 'y';
}

void Field::setValue(const Value& value) {
    owner_->setCurrentValue(index_, convertToFieldType(type_, value));
}

Value convertToFieldType(FieldType type, const Value& value) {
    if (value.isEmpty())
        return Value::null();
    FieldFamily family = fieldFamily(type);
    if (isText(value) && value.text().empty() && family != FieldFamily::Text &&
        family != FieldFamily::Binary && family != FieldFamily::Other) {
        return Value::null();
    }
    switch (family) {
        case FieldFamily::Text:
            return isText(value) ? value : Value(value.asString());
        case FieldFamily::Integer:
            return Value(isText(value) ? strToInt(value.text()) : value.asInteger());
        case FieldFamily::Float:
            return Value(isText(value) ? strToFloat(value.text()) : value.asFloat());
        case FieldFamily::Date:
        case FieldFamily::Time:
        case FieldFamily::DateTime:
            return Value(
                DateTime{isText(value) ? strToDateTime(value.text()) : value.asDateTime()});
        case FieldFamily::Boolean:
            return Value(int64_t{value.asBoolean()});
        case FieldFamily::Binary:
        case FieldFamily::Other:
            return value;
    }
    return value;
}

}  // namespace db
