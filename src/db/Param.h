#pragma once

#include <string>

#include "db/FieldType.h"
#include "db/Value.h"

namespace db {

// One parameter of a statement: its name, declared type and value. Setting a
// value through a typed setter also declares the type, as the platform does.
class Param {
public:
    explicit Param(std::string name) : name_(std::move(name)) {}

    const std::string& name() const { return name_; }
    FieldType type() const { return type_; }
    const Value& value() const { return value_; }

    void setType(FieldType type) { type_ = type; }
    // Keeps a declared type; otherwise the value's kind declares it.
    void setValue(Value value);
    void setAsString(std::string value);
    void setAsFloat(double value);
    void setAsInteger(int64_t value);
    void setAsDateTime(double days);
    void clear() { value_ = Value::null(); }

    // The value converted to the declared type, as it goes to the driver.
    // Raises DatabaseError "No value for parameter 'NAME'" when the parameter
    // has neither a value nor a type.
    Value boundValue() const;

private:
    std::string name_;
    FieldType type_ = FieldType::Unknown;
    Value value_;
};

}  // namespace db
