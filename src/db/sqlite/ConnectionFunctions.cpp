#include "db/sqlite/ConnectionFunctions.h"

#include <sqlite3.h>

#include <chrono>
#include <ctime>
#include <string>
#include <vector>

#include "db/sqlite/OracleErrors.h"
#include "db/sqlite/ServerObjects.h"
#include "db/sqlite/SqliteConnection.h"

namespace db::sqlite {

namespace {

SqliteConnection& connectionOf(sqlite3_context* context) {
    return *static_cast<SqliteConnection*>(sqlite3_user_data(context));
}

// Runs a function body; an exception becomes the SQL error with its exact
// message and is kept so the statement raises the very same exception.
template <class Body>
void guarded(sqlite3_context* context, Body&& body) {
    try {
        body();
    } catch (const std::exception& error) {
        connectionOf(context).keepFunctionError(std::current_exception());
        sqlite3_result_error(context, error.what(), -1);
    }
}

std::string textArgument(sqlite3_value* value) {
    const unsigned char* text = sqlite3_value_text(value);
    return text == nullptr ? std::string()
                           : std::string(reinterpret_cast<const char*>(text),
                                         static_cast<size_t>(sqlite3_value_bytes(value)));
}

Value valueOf(sqlite3_value* value) {
    switch (sqlite3_value_type(value)) {
        case SQLITE_INTEGER:
            return Value(static_cast<int64_t>(sqlite3_value_int64(value)));
        case SQLITE_FLOAT:
            return Value(sqlite3_value_double(value));
        case SQLITE_NULL:
            return Value::null();
        default:
            return Value(textArgument(value));
    }
}

void setResult(sqlite3_context* context, const Value& value) {
    switch (value.kind()) {
        case Value::Kind::Integer:
            return sqlite3_result_int64(context, value.integer());
        case Value::Kind::Double:
            return sqlite3_result_double(context, value.real());
        case Value::Kind::DateTime:
            return sqlite3_result_double(context, value.dateTime().days);
        case Value::Kind::Text:
            if (value.text().empty())
                return sqlite3_result_null(context);
            return sqlite3_result_text(context, value.text().data(),
                                       static_cast<int>(value.text().size()), SQLITE_TRANSIENT);
        case Value::Kind::Unassigned:
        case Value::Kind::Null:
            return sqlite3_result_null(context);
    }
}

void oraSysdate(sqlite3_context* context, int, sqlite3_value**) {
    sqlite3_result_double(context, connectionOf(context).statementSysdate());
}

void oraUser(sqlite3_context* context, int, sqlite3_value**) {
    const std::string& user = connectionOf(context).userName();
    sqlite3_result_text(context, user.data(), static_cast<int>(user.size()), SQLITE_TRANSIENT);
}

// The optional second argument tells apart the rows one step writes.
void oraNextval(sqlite3_context* context, int argc, sqlite3_value** argv) {
    guarded(context, [&] {
        SqliteConnection& connection = connectionOf(context);
        const int64_t key = argc > 1 ? sqlite3_value_int64(argv[1]) : 0;
        sqlite3_result_int64(context, connection.sequences().next(textArgument(argv[0]),
                                                                  connection.sequenceRow(key)));
    });
}

void oraCurrval(sqlite3_context* context, int, sqlite3_value** argv) {
    guarded(context, [&] {
        sqlite3_result_int64(context,
                             connectionOf(context).sequences().current(textArgument(argv[0])));
    });
}

std::string undeclared(const std::string& name) {
    return "line 1, column 7:\nPLS-00201: identifier '" + name + "' must be declared";
}

void oraCall(sqlite3_context* context, int argc, sqlite3_value** argv) {
    guarded(context, [&] {
        if (argc < 1)
            throw oracleError(909, "invalid number of arguments");
        SqliteConnection& connection = connectionOf(context);
        const std::string name = textArgument(argv[0]);
        const Routine* routine = connection.serverObjects().routine(name);
        if (routine == nullptr)
            throw oracleError(6550, undeclared(name));
        std::vector<Value> args;
        args.reserve(static_cast<size_t>(argc - 1));
        for (int i = 1; i < argc; ++i)
            args.push_back(valueOf(argv[i]));
        setResult(context, (*routine)(connection, args));
    });
}

void oraPkgvar(sqlite3_context* context, int, sqlite3_value** argv) {
    guarded(context, [&] {
        setResult(context, connectionOf(context).packageVariable(textArgument(argv[0])));
    });
}

}  // namespace

void registerConnectionFunctions(sqlite3* db, SqliteConnection& connection) {
    struct Function {
        const char* name;
        int argc;
        void (*call)(sqlite3_context*, int, sqlite3_value**);
    };
    static constexpr Function kFunctions[] = {
        {"ora_sysdate", 0, oraSysdate}, {"ora_user", 0, oraUser},  {"ora_nextval", -1, oraNextval},
        {"ora_currval", 1, oraCurrval}, {"ora_call", -1, oraCall}, {"ora_pkgvar", 1, oraPkgvar},
    };
    for (const Function& f : kFunctions) {
        if (sqlite3_create_function_v2(db, f.name, f.argc, SQLITE_UTF8, &connection, f.call,
                                       nullptr, nullptr, nullptr) != SQLITE_OK) {
            throw lastOracleError(db);
        }
    }
}

double localNowInDays() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    using namespace std::chrono;
    const sys_days date = year{local.tm_year + 1900} / (local.tm_mon + 1) / local.tm_mday;
    const sys_days epoch = year{1899} / December / 30;
    const int secondOfDay = local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
    return static_cast<double>((date - epoch).count()) + secondOfDay / 86400.0;
}

}  // namespace db::sqlite
