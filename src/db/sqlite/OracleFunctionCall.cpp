#include "db/sqlite/OracleFunctionCall.h"

#include "db/Exceptions.h"
#include "db/sqlite/ImplicitConversion.h"
#include "db/sqlite/OracleDateFormat.h"
#include "db/sqlite/OracleNumberFormat.h"

#include <algorithm>
#include <cmath>
#include <ctime>

namespace db::sqlite {

CivilDate today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

bool Argument::isNull() const {
    const int t = type();
    return t == SQLITE_NULL ||
           ((t == SQLITE_TEXT || t == SQLITE_BLOB) && sqlite3_value_bytes(value_) == 0);
}

std::string Argument::text() const {
    if (isInteger())
        return std::to_string(sqlite3_value_int64(value_));
    if (type() == SQLITE_FLOAT)
        return numberAsText(sqlite3_value_double(value_), *nls_);
    const auto* bytes = static_cast<const char*>(sqlite3_value_blob(value_));
    return std::string(bytes, sqlite3_value_bytes(value_));
}

double Argument::number() const {
    return isNumber() ? sqlite3_value_double(value_) : textAsNumber(text(), *nls_);
}

int64_t Argument::integer() const {
    if (isInteger())
        return sqlite3_value_int64(value_);
    constexpr double kLimit = 9.2e18;
    return static_cast<int64_t>(std::clamp(number(), -kLimit, kLimit));
}

double Argument::date() const {
    return isNumber() ? sqlite3_value_double(value_) : textAsDate(text(), *nls_, today());
}

bool Arguments::anyNull() const {
    for (int i = 0; i < count_; ++i) {
        if ((*this)[i].isNull())
            return true;
    }
    return false;
}

void setText(sqlite3_context* context, const std::string& text) {
    if (text.empty())
        return sqlite3_result_null(context);
    sqlite3_result_text64(context, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

void setReal(sqlite3_context* context, double value) {
    sqlite3_result_double(context, value);
}

void setInteger(sqlite3_context* context, int64_t value) {
    sqlite3_result_int64(context, value);
}

void setNumber(sqlite3_context* context, double value) {
    constexpr double kExactLimit = 1e15;
    if (value == std::trunc(value) && std::fabs(value) < kExactLimit)
        return setInteger(context, static_cast<int64_t>(value));
    setReal(context, value);
}

void setArgument(sqlite3_context* context, const Argument& argument) {
    if (argument.isNull())
        return sqlite3_result_null(context);
    sqlite3_result_value(context, argument.raw());
}

void registerScalarFunctions(sqlite3* db, const NlsSettings& nls,
                             std::span<const ScalarFunction> functions) {
    void* settings = const_cast<NlsSettings*>(&nls);
    for (const ScalarFunction& f : functions) {
        const int flags =
            SQLITE_UTF8 | SQLITE_INNOCUOUS | (f.deterministic ? SQLITE_DETERMINISTIC : 0);
        for (int arity = f.minArguments; arity <= f.maxArguments; ++arity) {
            if (sqlite3_create_function_v2(db, f.name, arity, flags, settings, f.call, nullptr,
                                           nullptr, nullptr) != SQLITE_OK)
                throw DatabaseError(sqlite3_errmsg(db));
        }
    }
}

}  // namespace db::sqlite
