#pragma once

#include <cstdint>
#include <string>
#include <variant>

namespace db {

// A date and time as a day count since 30 Dec 1899; the fraction is the time.
struct DateTime {
    double days = 0;
    bool operator==(const DateTime&) const = default;
};

// A variant value as the original runtime knows it. Conversions follow the
// variant rules: Unassigned reads as "" or 0, Null raises a conversion error.
class Value {
public:
    enum class Kind { Unassigned, Null, Integer, Double, Text, DateTime };

    Value() = default;
    Value(int v) : data_(int64_t{v}) {}
    Value(int64_t v) : data_(v) {}
    Value(double v) : data_(v) {}
    Value(std::string v) : data_(std::move(v)) {}
    Value(const char* v) : data_(std::string(v)) {}
    Value(DateTime v) : data_(v) {}
    static Value null() {
        Value v;
        v.data_ = NullTag{};
        return v;
    }

    Kind kind() const { return static_cast<Kind>(data_.index()); }
    bool isNull() const { return kind() == Kind::Null; }
    bool isUnassigned() const { return kind() == Kind::Unassigned; }
    // Null or Unassigned: the value carries nothing.
    bool isEmpty() const { return kind() <= Kind::Null; }
    bool isNumber() const { return kind() == Kind::Integer || kind() == Kind::Double; }

    // Raw access; the kind must match.
    int64_t integer() const { return std::get<int64_t>(data_); }
    double real() const { return std::get<double>(data_); }
    const std::string& text() const { return std::get<std::string>(data_); }
    DateTime dateTime() const { return std::get<DateTime>(data_); }

    std::string asString() const;
    double asFloat() const;
    int64_t asInteger() const;
    double asDateTime() const;
    bool asBoolean() const;

    // Same kind and same content; Null equals Null.
    bool operator==(const Value& other) const { return data_ == other.data_; }

private:
    struct UnassignedTag {
        bool operator==(const UnassignedTag&) const = default;
    };
    struct NullTag {
        bool operator==(const NullTag&) const = default;
    };
    std::variant<UnassignedTag, NullTag, int64_t, double, std::string, DateTime> data_;
};

// The explicit null-to-text helper: like asString, but Null reads "" too.
std::string varToStr(const Value& value);

}  // namespace db
