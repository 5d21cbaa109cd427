#include "db/postgres/PostgresErrors.h"

#include <cctype>
#include <charconv>
#include <cstdlib>
#include <string>
#include <string_view>

#include "db/sqlite/OracleError.h"

namespace db::postgres {

namespace {

using sqlite::oracleError;
using Write = PostgresTranslation::Write;

std::string field(const PGresult* result, int code) {
    const char* value = PQresultErrorField(result, code);
    return value == nullptr ? std::string() : std::string(value);
}

std::string diagnosticName(const PGresult* result, int code) {
    return oracleName(field(result, code));
}

std::string constraintName(const PGresult* result) {
    return diagnosticName(result, PG_DIAG_SCHEMA_NAME) + '.' +
           diagnosticName(result, PG_DIAG_CONSTRAINT_NAME);
}

std::string columnPath(const PGresult* result) {
    return '"' + diagnosticName(result, PG_DIAG_SCHEMA_NAME) + "\".\"" +
           diagnosticName(result, PG_DIAG_TABLE_NAME) + "\".\"" +
           diagnosticName(result, PG_DIAG_COLUMN_NAME) + '"';
}

// A compatibility function raised Oracle's own error: "ORA-01722: invalid number".
bool isOracleText(std::string_view message) {
    return message.size() > 10 && message.starts_with("ORA-") && message[9] == ':';
}

DatabaseError raisedOracleError(const std::string& message) {
    int code = 0;
    std::from_chars(message.data() + 4, message.data() + 9, code);
    return DatabaseError(message, code);
}

DatabaseError notNullError(const PGresult* result, const PostgresTranslation* statement) {
    if (statement != nullptr && statement->write == Write::Update)
        return oracleError(1407, "cannot update (" + columnPath(result) + ") to NULL");
    return oracleError(1400, "cannot insert NULL into (" + columnPath(result) + ")");
}

// The server names the referencing table either way: writing that very table
// (other than deleting from it) is the side without a parent.
// The server names the child's table either way; a block's statement is known
// only by the server's (English) message.
bool writesChild(const PGresult* result, const PostgresTranslation* statement) {
    if (statement == nullptr || statement->write == Write::None)
        return field(result, PG_DIAG_MESSAGE_PRIMARY).starts_with("insert or update on table ");
    return statement->write != Write::Delete &&
           statement->table == field(result, PG_DIAG_TABLE_NAME);
}

DatabaseError foreignKeyError(const PGresult* result, const PostgresTranslation* statement) {
    if (writesChild(result, statement)) {
        return oracleError(2291, "integrity constraint (" + constraintName(result) +
                                     ") violated - parent key not found");
    }
    return oracleError(2292, "integrity constraint (" + constraintName(result) +
                                 ") violated - child record found");
}

// The byte where the server's character position (from 1) starts.
size_t byteOffset(std::string_view text, long position) {
    long characters = 0;
    for (size_t offset = 0; offset < text.size(); ++offset) {
        const bool starts = (static_cast<unsigned char>(text[offset]) & 0xC0) != 0x80;
        if (starts && ++characters == position)
            return offset;
    }
    return text.size();
}

// The name at `offset`: quoted or bare parts joined by dots, written as
// Oracle names it ("T"."NAME").
std::string oracleNamePath(std::string_view text, size_t offset) {
    std::string path;
    while (offset < text.size()) {
        std::string part;
        if (text[offset] == '"') {
            for (++offset; offset < text.size(); ++offset) {
                if (text[offset] == '"' && (offset + 1 >= text.size() || text[offset + 1] != '"'))
                    break;
                if (text[offset] == '"')
                    ++offset;
                part += text[offset];
            }
            ++offset;
        } else {
            while (offset < text.size() &&
                   (std::isalnum(static_cast<unsigned char>(text[offset])) || text[offset] == '_' ||
                    text[offset] == '$'))
                part += text[offset++];
        }
        if (part.empty())
            break;
        path += (path.empty() ? "\"" : ".\"") + oracleName(part) + '"';
        if (offset >= text.size() || text[offset] != '.')
            break;
        ++offset;
    }
    return path;
}

// The server points at the column in the text it parsed: the statement, or
// within a block the block's own SQL. Its message is in the server's language.
DatabaseError invalidIdentifierError(const PGresult* result, const PostgresTranslation* statement) {
    std::string text = field(result, PG_DIAG_INTERNAL_QUERY);
    std::string position = field(result, PG_DIAG_INTERNAL_POSITION);
    if (text.empty() && statement != nullptr) {
        text = statement->sql;
        position = field(result, PG_DIAG_STATEMENT_POSITION);
    }
    const std::string path =
        position.empty() ? std::string()
                         : oracleNamePath(text, byteOffset(text, std::atol(position.c_str())));
    return oracleError(904, path.empty() ? "invalid identifier" : path + ": invalid identifier");
}

DatabaseError overflowError(const PostgresTranslation* statement) {
    if (statement != nullptr && statement->write != Write::None)
        return oracleError(1438, "value larger than specified precision allowed for this column");
    return oracleError(1426, "numeric overflow");
}

}  // namespace

DatabaseError oracleErrorFromPostgres(const PGresult* result,
                                      const PostgresTranslation* statement) {
    const std::string state = field(result, PG_DIAG_SQLSTATE);
    const std::string message = field(result, PG_DIAG_MESSAGE_PRIMARY);
    // P0001 from RAISE EXCEPTION; a block's own conditions are class "O".
    if ((state == "P0001" || state.starts_with('O')) && isOracleText(message))
        return raisedOracleError(message);
    if (state == "P0002")
        return oracleError(1403, "no data found");
    if (state == "P0003")
        return oracleError(1422, "exact fetch returns more than requested number of rows");
    if (state == "23505")
        return oracleError(1, "unique constraint (" + constraintName(result) + ") violated");
    if (state == "23502")
        return notNullError(result, statement);
    if (state == "23503")
        return foreignKeyError(result, statement);
    if (state == "42P01")
        return oracleError(942, "table or view does not exist");
    if (state == "42703")
        return invalidIdentifierError(result, statement);
    if (state == "42883" || state == "42804" || state == "42725")
        return oracleError(932, "inconsistent datatypes");
    if (state == "22012")
        return oracleError(1476, "divisor is equal to zero");
    if (state == "21000")
        return oracleError(1427, "single-row subquery returns more than one row");
    if (state == "22P02")
        return oracleError(1722, "invalid number");
    if (state == "22007" || state == "22008")
        return oracleError(1861, "literal does not match format string");
    if (state == "22003")
        return overflowError(statement);
    if (state == "22021")
        return oracleError(29275, "partial multibyte character");
    if (state == "22001")
        return oracleError(12899, "value too large for column");
    if (state == "55000")
        return oracleError(8002, "sequence CURRVAL is not yet defined in this session");
    if (state == "40P01")
        return oracleError(60, "deadlock detected while waiting for resource");
    if (state == "55P03")
        return oracleError(54,
                           "resource busy and acquire with NOWAIT specified or timeout expired");
    if (state == "57014")
        return oracleError(1013, "user requested cancel of current operation");
    if (state.starts_with("08") || state.empty())
        return oracleError(3113, "end-of-file on communication channel");
    return oracleError(600, "internal error code, arguments: [" + state + "]");
}

}  // namespace db::postgres
