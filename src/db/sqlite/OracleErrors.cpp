#include "db/sqlite/OracleErrors.h"

#include <sqlite3.h>

#include <vector>

#include "db/Tokenizer.h"

namespace db::sqlite {

namespace {

std::string_view after(std::string_view message, std::string_view prefix) {
    return message.starts_with(prefix) ? message.substr(prefix.size()) : std::string_view{};
}

std::vector<std::string> split(std::string_view text, std::string_view separator) {
    std::vector<std::string> parts;
    for (;;) {
        size_t at = text.find(separator);
        parts.emplace_back(text.substr(0, at));
        if (at == std::string_view::npos)
            return parts;
        text.remove_prefix(at + separator.size());
    }
}

// "T.C" -> "\"T\".\"C\"", as Oracle quotes identifiers in its messages.
std::string quotedPath(std::string_view dotted) {
    std::string quoted;
    for (const std::string& part : split(dotted, ".")) {
        if (!quoted.empty())
            quoted += '.';
        quoted += '"' + part + '"';
    }
    return quoted;
}

int oraNumber(std::string_view message) {
    int code = 0;
    for (size_t i = 4; i < message.size() && message[i] >= '0' && message[i] <= '9'; ++i) {
        code = code * 10 + (message[i] - '0');
    }
    return code;
}

// The name of the unique index over exactly these columns, when the schema
// defines one by name; SQLite's own automatic indexes do not count.
std::string uniqueIndexName(sqlite3* db, const std::string& table, const std::string& columns) {
    static constexpr const char* kSql =
        "SELECT il.name FROM pragma_index_list(?1) AS il "
        "WHERE il.\"unique\" = 1 AND il.name NOT LIKE 'sqlite_autoindex%' AND "
        "(SELECT group_concat(ii.name, ',') FROM "
        "(SELECT name FROM pragma_index_info(il.name) ORDER BY seqno) AS ii) = ?2";
    sqlite3_stmt* stmt = nullptr;
    std::string name;
    if (sqlite3_prepare_v2(db, kSql, -1, &stmt, nullptr) == SQLITE_OK) {
        sqlite3_bind_text(stmt, 1, table.c_str(), -1, SQLITE_STATIC);
        sqlite3_bind_text(stmt, 2, columns.c_str(), -1, SQLITE_STATIC);
        if (sqlite3_step(stmt) == SQLITE_ROW) {
            name = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        }
    }
    sqlite3_finalize(stmt);
    return name;
}

// "T.A, T.B" (SQLite's list of the violated columns) or "index 'NAME'".
std::string uniqueConstraintName(sqlite3* db, std::string_view failed) {
    if (std::string_view index = after(failed, "index '"); !index.empty()) {
        return std::string(index.substr(0, index.find('\'')));
    }
    std::string table;
    std::string columns;
    for (const std::string& item : split(failed, ", ")) {
        size_t dot = item.find('.');
        table = item.substr(0, dot);
        if (!columns.empty())
            columns += ',';
        columns += item.substr(dot + 1);
    }
    std::string index = uniqueIndexName(db, table, columns);
    return index.empty() ? std::string(failed.substr(0, failed.find(','))) : index;
}

DatabaseError constraintError(sqlite3* db, int extendedCode, std::string_view message) {
    size_t colon = message.find(": ");
    std::string_view failed = colon == std::string_view::npos ? "" : message.substr(colon + 2);
    switch (extendedCode) {
        case SQLITE_CONSTRAINT_UNIQUE:
        case SQLITE_CONSTRAINT_PRIMARYKEY:
            return oracleError(
                1, "unique constraint (" + uniqueConstraintName(db, failed) + ") violated");
        case SQLITE_CONSTRAINT_NOTNULL:
            return oracleError(1400, "cannot insert NULL into (" + quotedPath(failed) + ")");
        case SQLITE_CONSTRAINT_FOREIGNKEY:
            return oracleError(2291, "integrity constraint violated - parent key not found");
        case SQLITE_CONSTRAINT_CHECK:
            return oracleError(2290, "check constraint (" + std::string(failed) + ") violated");
        default:
            return oracleError(600, "internal error: " + std::string(message));
    }
}

}  // namespace

DatabaseError oracleErrorFromSqlite(sqlite3* db, int extendedCode, const std::string& message) {
    if (message.starts_with("ORA-"))
        return DatabaseError(message, oraNumber(message));
    if ((extendedCode & 0xff) == SQLITE_CONSTRAINT) {
        return constraintError(db, extendedCode, message);
    }
    if ((extendedCode & 0xff) == SQLITE_BUSY || (extendedCode & 0xff) == SQLITE_LOCKED) {
        return oracleError(54,
                           "resource busy and acquire with NOWAIT specified or timeout expired");
    }
    // A full disk, a file opened read-only and a failed write named as
    // Oracle names them, so the operator reads the real cause.
    if ((extendedCode & 0xff) == SQLITE_FULL)
        return oracleError(1653, "unable to extend table: database or disk is full");
    if ((extendedCode & 0xff) == SQLITE_READONLY)
        return oracleError(16000, "database open for read-only access");
    if ((extendedCode & 0xff) == SQLITE_IOERR)
        return oracleError(1115, "IO error reading or writing the database file: " + message);
    if (extendedCode == SQLITE_INTERRUPT) {
        return oracleError(1013, "user requested cancel of current operation");
    }
    if (!after(message, "no such table: ").empty()) {
        return oracleError(942, "table or view does not exist");
    }
    for (std::string_view prefix : {"no such column: ", "no such function: "}) {
        if (std::string_view name = after(message, prefix); !name.empty()) {
            return oracleError(904, quotedPath(upperAscii(name)) + ": invalid identifier");
        }
    }
    if (!after(message, "ambiguous column name: ").empty()) {
        return oracleError(918, "column ambiguously defined");
    }
    if (message.find("syntax error") != std::string::npos || message == "incomplete input") {
        return oracleError(900, "invalid SQL statement");
    }
    return oracleError(600, "internal error: " + message);
}

DatabaseError lastOracleError(sqlite3* db) {
    return oracleErrorFromSqlite(db, sqlite3_extended_errcode(db), sqlite3_errmsg(db));
}

}  // namespace db::sqlite
