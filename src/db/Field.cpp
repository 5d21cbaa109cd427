#include "db/Field.h"

#include "db/Dataset.h"
#include "db/DateTimeText.h"
#include "db/NumberText.h"

namespace db {

namespace {

enum class Family { Text, Integer, Float, Date, Time, DateTime, Boolean, Other };

Family familyOf(FieldType type) {
    switch (type) {
        case FieldType::String:
        case FieldType::FixedChar:
        case FieldType::WideString:
        case FieldType::Memo:
        case FieldType::FmtMemo:
        case FieldType::OraClob:
            return Family::Text;
        case FieldType::Smallint:
        case FieldType::Integer:
        case FieldType::Word:
        case FieldType::Largeint:
        case FieldType::AutoInc:
            return Family::Integer;
        case FieldType::Float:
        case FieldType::Currency:
        case FieldType::BCD:
        case FieldType::FMTBcd:
            return Family::Float;
        case FieldType::Date:
            return Family::Date;
        case FieldType::Time:
            return Family::Time;
        case FieldType::DateTime:
        case FieldType::TimeStamp:
            return Family::DateTime;
        case FieldType::Boolean:
            return Family::Boolean;
        default:
            return Family::Other;
    }
}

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
    switch (familyOf(type_)) {
        case Family::Date:
            return dateToStr(v.asDateTime());
        case Family::Time:
            return timeToStr(v.asDateTime());
        case Family::DateTime:
            return dateTimeToStr(v.asDateTime());
        case Family::Boolean:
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
    Family family = familyOf(type);
    if (isText(value) && value.text().empty() && family != Family::Text &&
        family != Family::Other) {
        return Value::null();
    }
    switch (family) {
        case Family::Text:
            return isText(value) ? value : Value(value.asString());
        case Family::Integer:
            return Value(isText(value) ? strToInt(value.text()) : value.asInteger());
        case Family::Float:
            return Value(isText(value) ? strToFloat(value.text()) : value.asFloat());
        case Family::Date:
        case Family::Time:
        case Family::DateTime:
            return Value(
                DateTime{isText(value) ? strToDateTime(value.text()) : value.asDateTime()});
        case Family::Boolean:
            return Value(int64_t{value.asBoolean()});
        case Family::Other:
            return value;
    }
    return value;
}

}  // namespace db
