#pragma once

#include <cstdint>
#include <string>

#include "db/FieldType.h"
#include "db/Value.h"

namespace db {

class Dataset;

// One column of an open dataset, reading and writing the dataset's current
// row (its edit buffer while editing). Unlike a bare Value, a null field
// reads as "" or 0, as the original engine's fields do.
class Field {
public:
    Field(Dataset& owner, size_t index, std::string name, FieldType type)
        : owner_(&owner), index_(index), name_(std::move(name)), type_(type) {}

    const std::string& name() const { return name_; }
    FieldType type() const { return type_; }
    size_t index() const { return index_; }

    // Null when the dataset has no current row.
    const Value& value() const;
    // The value before the cached change of the current row.
    const Value& oldValue() const;
    bool isNull() const { return value().isEmpty(); }

    std::string asString() const;
    double asFloat() const;
    int64_t asInteger() const;
    double asDateTime() const;
    bool asBoolean() const;

    // Writing needs the dataset in edit or insert state; the value is
    // converted to the field's type (an empty text clears a number or date).
    void setValue(const Value& value);
    void setAsString(const std::string& value) { setValue(Value(value)); }
    void setAsFloat(double value) { setValue(Value(value)); }
    void setAsInteger(int64_t value) { setValue(Value(value)); }
    void setAsDateTime(double days) { setValue(Value(DateTime{days})); }
    void clear() { setValue(Value::null()); }

private:
    Dataset* owner_;
    size_t index_;
    std::string name_;
    FieldType type_;
};

// A value converted to a field type, as a field stores it.
Value convertToFieldType(FieldType type, const Value& value);

}  // namespace db
