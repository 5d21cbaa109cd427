#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "db/sqlite/TextLiteralLength.h"

namespace db::postgres {

// The schema that carries Oracle's functions, operators and DUAL; it comes
// before pg_catalog in every session's search path.
inline constexpr std::string_view kCompatibilitySchema = "oracompat";

// One Oracle statement as PostgreSQL runs it.
struct PostgresTranslation {
    // The text's parameter occurrences become $1..$N in text order.
    std::string sql;
    int parameterCount = 0;
    bool returnsRows = false;
    // What the statement writes, for telling the two sides of a foreign key apart.
    enum class Write { None, Insert, Update, Delete };
    Write write = Write::None;
    std::string table;  // the written table's PostgreSQL name, as the server reports it
};

// Translates one Oracle SELECT, INSERT, UPDATE or DELETE. Every identifier is
// written quoted with its ASCII letter case swapped: Oracle's upper-case
// unquoted names become PostgreSQL's lower-case ones, and quoted names stay
// apart from them as in Oracle. Raises DatabaseError with Oracle's text, and
// ORA-03001 for what the PostgreSQL dialect does not carry yet.
PostgresTranslation translateForPostgres(std::string_view oracleText);

// The PostgreSQL expression for SCHEMA.PACKAGE.NAME when the server has such
// a package variable or routine; nothing when the name is a column.
using ServerNameLookup = std::function<std::optional<std::string>(const std::string& fullName)>;

// The same, with SCHEMA.PACKAGE.FUNCTION written without parentheses resolved
// against the server, as Oracle resolves it.
PostgresTranslation translateForPostgres(std::string_view oracleText,
                                         const ServerNameLookup& serverName);

// What a statement inside a block sees around it.
struct BlockContext {
    // Parameter occurrence N is the PostgreSQL expression parameterTexts[N - 1].
    std::vector<std::string> parameterTexts;
    ServerNameLookup serverName;
    // A PL/SQL expression takes longer text literals than SQL does.
    size_t longestTextLiteral = sqlite::kLongestSqlTextLiteral;
};

PostgresTranslation translateForPostgres(std::string_view oracleText, const BlockContext* block);

// A PostgreSQL name back as Oracle reports it (the case swap undone).
std::string oracleName(std::string_view postgresName);

// An Oracle name as a quoted PostgreSQL identifier ("LOTE" is "lote").
std::string postgresIdentifier(std::string_view oracleName);

}  // namespace db::postgres
