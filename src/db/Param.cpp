#include "db/Param.h"

#include "db/Exceptions.h"

namespace db {

namespace {

FieldType typeOf(const Value& value) {
    switch (value.kind()) {
        case Value::Kind::Integer:
            return FieldType::Integer;
        case Value::Kind::Double:
            return FieldType::Float;
        case Value::Kind::Text:
            return FieldType::String;
        case Value::Kind::DateTime:
            return FieldType::DateTime;
        default:
            return FieldType::Unknown;
    }
}

}  // namespace

void Param::setValue(Value value) {
    if (type_ == FieldType::Unknown)
        type_ = typeOf(value);
    value_ = std::move(value);
}

void Param::setAsString(std::string value) {
    type_ = FieldType::String;
    value_ = Value(std::move(value));
}

void Param::setAsFloat(double value) {
    type_ = FieldType::Float;
    value_ = Value(value);
}

void Param::setAsInteger(int64_t value) {
    type_ = FieldType::Integer;
    value_ = Value(value);
}

void Param::setAsDateTime(double days) {
    type_ = FieldType::DateTime;
    value_ = Value(DateTime{days});
}

Value Param::boundValue() const {
    if (value_.isUnassigned() && type_ == FieldType::Unknown) {
        throw DatabaseError("No value for parameter '" + name_ + "'");
    }
    if (value_.isEmpty())
        return Value::null();
    switch (fieldFamily(type_)) {
        case FieldFamily::Text:
            return Value(value_.asString());
        case FieldFamily::Integer:
            return Value(value_.asInteger());
        case FieldFamily::Boolean:
            return Value(int64_t{value_.asBoolean()});
        case FieldFamily::Float:
            return Value(value_.asFloat());
        case FieldFamily::Date:
        case FieldFamily::Time:
        case FieldFamily::DateTime:
            return Value(DateTime{value_.asDateTime()});
        default:
            return value_;
    }
}

}  // namespace db
