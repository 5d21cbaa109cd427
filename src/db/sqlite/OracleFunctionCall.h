#pragma once

#include "db/sqlite/NlsSettings.h"
#include "db/sqlite/OracleDate.h"

#include <sqlite3.h>

#include <cstdint>
#include <exception>
#include <new>
#include <span>
#include <string>

namespace db::sqlite {

// What the ora_* functions share: their arguments as Oracle sees them, their
// results, and how they are registered on a connection.

CivilDate today();

// A call's argument as Oracle sees it: an empty text is NULL, and numbers,
// texts and dates convert into each other the way Oracle converts implicitly.
class Argument {
public:
    Argument(sqlite3_value* value, const NlsSettings& nls) : value_(value), nls_(&nls) {}

    sqlite3_value* raw() const { return value_; }
    int type() const { return sqlite3_value_type(value_); }
    bool isNull() const;
    bool isInteger() const { return type() == SQLITE_INTEGER; }
    bool isNumber() const { return isInteger() || type() == SQLITE_FLOAT; }

    std::string text() const;
    double number() const;
    // Truncated toward zero, as Oracle reads positions, lengths and counts.
    int64_t integer() const;
    // Day count; a text is read with the session's date format.
    double date() const;

private:
    sqlite3_value* value_;
    const NlsSettings* nls_;
};

class Arguments {
public:
    Arguments(int count, sqlite3_value** values, const NlsSettings& nls)
        : count_(count), values_(values), nls_(nls) {}

    // The calling session's national-language settings.
    const NlsSettings& nls() const { return nls_; }

    int size() const { return count_; }
    bool has(int index) const { return index < count_; }
    Argument operator[](int index) const { return Argument(values_[index], nls_); }
    bool anyNull() const;

private:
    int count_;
    sqlite3_value** values_;
    const NlsSettings& nls_;
};

// An empty text is NULL.
void setText(sqlite3_context* context, const std::string& text);
void setReal(sqlite3_context* context, double value);
void setInteger(sqlite3_context* context, int64_t value);
// Whole numbers that a double holds exactly come back as INTEGER.
void setNumber(sqlite3_context* context, double value);
void setArgument(sqlite3_context* context, const Argument& argument);

using FunctionBody = void (*)(sqlite3_context*, const Arguments&);

// Errors cross into SQLite as its error results, never as C++ exceptions.
template <FunctionBody F>
void guarded(sqlite3_context* context, int count, sqlite3_value** values) {
    try {
        F(context,
          Arguments(count, values, *static_cast<const NlsSettings*>(sqlite3_user_data(context))));
    } catch (const std::bad_alloc&) {
        sqlite3_result_error_nomem(context);
    } catch (const std::exception& e) {
        sqlite3_result_error(context, e.what(), -1);
    }
}

inline constexpr int kVariadic = -1;

struct ScalarFunction {
    const char* name;
    int minArguments;
    int maxArguments;  // kVariadic: any number
    void (*call)(sqlite3_context*, int, sqlite3_value**);
    bool deterministic = true;
};

// Each function is registered once per arity, with the settings as its user data.
void registerScalarFunctions(sqlite3* db, const NlsSettings& nls,
                             std::span<const ScalarFunction> functions);

}  // namespace db::sqlite
