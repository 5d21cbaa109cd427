#include "db/postgres/PostgresConnection.h"

#include <algorithm>
#include <cstdlib>

#include "db/Tokenizer.h"
#include "db/postgres/BlockProcedure.h"
#include "db/postgres/CompatibilitySchema.h"
#include "db/postgres/LocalTimeZone.h"
#include "db/postgres/NativeQuery.h"
#include "db/postgres/NulCharacter.h"
#include "db/postgres/PostgresErrors.h"
#include "db/postgres/ServerAddress.h"
#include "db/postgres/ServerCatalog.h"
#include "db/postgres/ServerLogin.h"
#include "db/postgres/ServerRoles.h"
#include "db/sqlite/OracleError.h"
#include "db/sqlite/PlsqlBlock.h"
#include "db/sqlite/PlsqlParser.h"
#include "db/sqlite/SetRoleStatement.h"
#include "db/sqlite/TranslationError.h"

namespace db::postgres {

namespace {

constexpr size_t kCachedStatements = 512;
constexpr TypeOid kTextType = 25;
// Any fixed number: the sessions that find the compatibility schema missing
// or old install it one after another.
constexpr long long kInstallLock = 0x4f52434f4d504154;  // "ORCOMPAT"

bool failed(const PGresult* result) {
    const ExecStatusType status = PQresultStatus(result);
    return status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK;
}

bool hasState(const PGresult* result, std::string_view state) {
    const char* value = PQresultErrorField(result, PG_DIAG_SQLSTATE);
    return value != nullptr && state == value;
}

// COMMIT or ROLLBACK, with or without WORK.
bool isTransactionEnd(const std::vector<const Token*>& words, std::string_view command) {
    return (words.size() == 1 || (words.size() == 2 && words[1]->isWord("WORK"))) &&
           words[0]->isWord(command);
}

std::vector<const Token*> significantTokens(const std::vector<Token>& tokens) {
    std::vector<const Token*> significant;
    for (const Token& token : tokens) {
        if (!token.isTrivia())
            significant.push_back(&token);
    }
    if (!significant.empty() && significant.back()->isSymbol(";"))
        significant.pop_back();
    return significant;
}

std::vector<BoundValue> boundValues(const std::vector<Value>& params) {
    std::vector<BoundValue> values;
    values.reserve(params.size());
    for (const Value& value : params)
        values.push_back(boundValue(value));
    return values;
}

std::vector<TypeOid> typesOf(const std::vector<BoundValue>& values) {
    std::vector<TypeOid> types;
    types.reserve(values.size());
    for (const BoundValue& value : values)
        types.push_back(value.type);
    return types;
}

std::string preparedKey(const std::string& sql, const std::vector<TypeOid>& types) {
    std::string key = sql;
    for (TypeOid type : types)
        key += '\0' + std::to_string(type);
    return key;
}

StatementResult resultOf(const PGresult* result) {
    StatementResult out;
    if (PQresultStatus(result) != PGRES_TUPLES_OK) {
        const char* changed = PQcmdTuples(const_cast<PGresult*>(result));
        out.rowsAffected = *changed == '\0' ? 0 : std::atoll(changed);
        return out;
    }
    const int columns = PQnfields(result);
    std::vector<TypeOid> types;
    for (int c = 0; c < columns; ++c) {
        types.push_back(PQftype(result, c));
        out.columns.push_back({oracleName(PQfname(result, c)), fieldTypeOf(types.back())});
    }
    const int rows = PQntuples(result);
    out.rows.reserve(static_cast<size_t>(rows));
    for (int r = 0; r < rows; ++r) {
        std::vector<Value> row;
        row.reserve(static_cast<size_t>(columns));
        for (int c = 0; c < columns; ++c) {
            if (PQgetisnull(result, r, c)) {
                row.push_back(Value::null());
            } else {
                row.push_back(
                    cellValue(std::string_view(PQgetvalue(result, r, c),
                                               static_cast<size_t>(PQgetlength(result, r, c))),
                              types[static_cast<size_t>(c)]));
            }
        }
        out.rows.push_back(std::move(row));
    }
    return out;
}

}  // namespace

PostgresConnection::PostgresConnection(const ConnectParams& params)
    : translations_(kCachedStatements),
      prepared_(kCachedStatements, [this](std::string& name) { deallocate(name); }),
      blocks_(kCachedStatements, [this](BlockCall& block) {
          runInternal(("DROP PROCEDURE " + block.procedure).c_str());
      }) {
    open(params);
    installCompatibilitySchema();
    configureSession();
}

void PostgresConnection::open(const ConnectParams& params) {
    conn_ = logOnToServer(params);
    packageVariables_.emplace(conn_.get());
    server_ = parseServerAddress(params.at("SERVER NAME")).text();
}

bool PostgresConnection::lost() const {
    return PQstatus(conn_.get()) == CONNECTION_BAD;
}

PgResult PostgresConnection::runInternal(const char* sql) {
    PgResult result(PQexec(conn_.get(), sql));
    if (failed(result.get()))
        throw oracleErrorFromPostgres(result.get(), nullptr);
    return result;
}

bool PostgresConnection::hasCurrentCompatibilitySchema() {
    PgResult found = runInternal("SELECT to_regproc('oracompat.version') IS NOT NULL");
    if (std::string_view(PQgetvalue(found.get(), 0, 0)) != "t")
        return false;
    PgResult version = runInternal("SELECT oracompat.version()");
    return std::atoi(PQgetvalue(version.get(), 0, 0)) == kCompatibilitySchemaVersion;
}

void PostgresConnection::installCompatibilitySchema() {
    runInternal("BEGIN");
    try {
        runInternal(("SELECT pg_advisory_xact_lock(" + std::to_string(kInstallLock) + ")").c_str());
        if (!hasCurrentCompatibilitySchema())
            runInternal(compatibilitySchemaScript().c_str());
        runInternal("COMMIT");
    } catch (...) {
        PQclear(PQexec(conn_.get(), "ROLLBACK"));
        throw;
    }
}

// Values go as parameters: the time zone comes from the environment. The
// database's session hooks run last, on the session as it is configured.
// Compiling a plan pays off for long reports only: the screens' statements
// run in milliseconds, and one whose estimate is generous (a count per row of
// the list) would spend half a second compiling at every open. The overview's
// counts read a line's year of pre-labels against every consumed one: more
// workers than the server's default two share that hash join (the plant's
// tables say how many; the server's max_parallel_workers caps them).
void PostgresConnection::configureSession() {
    const std::string zone = localTimeZone();
    const char* values[] = {zone.c_str()};
    PgResult result(PQexecParams(
        conn_.get(),
        "SELECT set_config('search_path', 'oracompat, pg_catalog, \"$user\", public', false), "
        "set_config('TimeZone', $1, false), set_config('DateStyle', 'ISO, YMD', false), "
        "set_config('lc_numeric', 'C', false), "
        "set_config('standard_conforming_strings', 'on', false), set_config('jit', 'off', false), "
        "set_config('max_parallel_workers_per_gather', '8', false), "
        "set_config('client_min_messages', 'notice', false), "
        "set_config('oracompat.nls_date_format', 'DD-MON-RR', false), "
        "set_config('oracompat.nls_numeric_characters', '.,', false), "
        "set_config('oracompat.nls_date_language', 'AMERICAN', false)",
        1, nullptr, values, nullptr, nullptr, 0));
    if (failed(result.get()))
        throw oracleErrorFromPostgres(result.get(), nullptr);
    runInternal("SELECT oracompat.start_session()");
}

// Oracle's answers for a session whose server went away: the statement that
// found it out gets ORA-03113, every later one ORA-03114. The server's own
// text (a terminated backend, a shutdown) is no part of them.
StatementResult PostgresConnection::execute(std::string_view text,
                                            const std::vector<Value>& params) {
    if (lost())
        throw sqlite::oracleError(3114, "not connected to ORACLE (" + server_ + ")");
    try {
        return executeStatement(text, params);
    } catch (const DatabaseError&) {
        packageVariables_->markUndone();
        if (lost())
            throw sqlite::oracleError(3113,
                                      "end-of-file on communication channel (" + server_ + ")");
        throw;
    }
}

StatementResult PostgresConnection::executeStatement(std::string_view text,
                                                     const std::vector<Value>& params) {
    packageVariables_->restoreIfUndone();
    if (const PostgresTranslation* known = translations_.find(text))
        return run(*known, params);
    Tokenized tokenized = tokenize(text);
    if (!tokenized.error.empty())
        throw DatabaseError(tokenized.error, tokenized.errorCode);
    const std::vector<const Token*> words = significantTokens(tokenized.tokens);
    if (sqlite::isBlock(tokenized.tokens))
        return runBlock(text, params);
    // Never cached: the text holds a password.
    if (sqlite::isSetRole(words)) {
        setRole(words);
        return {};
    }
    if (!words.empty() && words[0]->isWord("SET"))
        sqlite::raiseUnsupported("SET on PostgreSQL");
    if (isTransactionEnd(words, "COMMIT")) {
        endTransaction("COMMIT");
        return {};
    }
    if (isTransactionEnd(words, "ROLLBACK")) {
        endTransaction("ROLLBACK");
        return {};
    }
    return run(translation(text), params);
}

// The password is checked here, by the role's check, and never sent to the
// server. Oracle answers a role it does not know with ORA-01924.
void PostgresConnection::setRole(const std::vector<const Token*>& words) {
    const sqlite::SetRoleStatement statement = sqlite::parseSetRole(words);
    const RoleCheck* check = ServerRoles::global().role(statement.role);
    if (check == nullptr) {
        throw sqlite::oracleError(1924,
                                  "role '" + statement.role + "' not granted or does not exist");
    }
    const RoleQuery query = [this](const std::string& sql, const NativeRow& params) {
        return queryTexts(conn_.get(), sql, params);
    };
    if (!(*check)(query, statement.password)) {
        throw sqlite::oracleError(1979,
                                  "missing or invalid password for role '" + statement.role + "'");
    }
}

// Every statement commits by itself; a transaction stays open only when the
// session opened one itself. The server ends an aborted one with a rollback
// whichever command ends it.
void PostgresConnection::endTransaction(const char* command) {
    const PGTransactionStatusType status = PQtransactionStatus(conn_.get());
    if (status == PQTRANS_IDLE)
        return;
    runInternal(command);
    if (status == PQTRANS_INERROR || std::string_view(command) == "ROLLBACK")
        packageVariables_->markUndone();
}

// A block's NULL parameters are written into its procedure, so the
// procedure takes only the others.
StatementResult PostgresConnection::runBlock(std::string_view text,
                                             const std::vector<Value>& params) {
    const std::vector<TypeOid> types = typesOf(boundValues(params));
    const std::string key = preparedKey(std::string(text), types);
    const BlockCall* block = blocks_.find(key);
    if (block == nullptr)
        block = &blockCall(text, types, key);
    const PostgresTranslation& call = block->call;
    std::vector<Value> bound;
    for (size_t i = 0; i < params.size(); ++i) {
        if (types[i] != 0)
            bound.push_back(params[i]);
    }
    bound.resize(static_cast<size_t>(call.parameterCount));
    run(call, bound);
    return {};
}

const PostgresConnection::BlockCall& PostgresConnection::blockCall(
    std::string_view text, const std::vector<TypeOid>& types, const std::string& key) {
    const sqlite::plsql::Program program =
        sqlite::plsql::parseProgram(text, ServerCatalog(conn_.get()));
    const std::string name = "ora$block" + std::to_string(++blockSerial_);
    const BlockProcedure procedure =
        blockProcedure(program, types, name, ServerCatalog(conn_.get()));
    refuseNulCharacter(procedure.create);
    runInternal(procedure.create.c_str());
    BlockCall block;
    block.procedure = "pg_temp.\"" + name + '"';
    block.call.sql = procedure.call;
    block.call.parameterCount = procedure.boundParameters;
    return blocks_.insert(key, std::move(block));
}

// A package variable is no name of SQL outside a block, as in Oracle.
const PostgresTranslation& PostgresConnection::translation(std::string_view text) {
    const ServerCatalog catalog(conn_.get());
    const ServerNameLookup routines = [&catalog](const std::string& name) {
        return catalog.hasRoutine(name) ? std::optional(postgresRoutineName(name) + "()")
                                        : std::nullopt;
    };
    return translations_.insert(std::string(text), translateForPostgres(text, routines));
}

StatementResult PostgresConnection::run(const PostgresTranslation& statement,
                                        const std::vector<Value>& params) {
    if (params.size() < static_cast<size_t>(statement.parameterCount))
        throw sqlite::oracleError(1008, "not all variables bound");
    const std::vector<BoundValue> values = boundValues(params);
    const std::string& name = prepared(statement, values);
    std::vector<const char*> texts;
    for (const BoundValue& value : values) {
        refuseNulCharacter(value.text);
        texts.push_back(value.isNull ? nullptr : value.text.c_str());
    }
    PgResult result(PQexecPrepared(conn_.get(), name.c_str(), statement.parameterCount,
                                   texts.data(), nullptr, nullptr, 0));
    if (failed(result.get()))
        throw oracleErrorFromPostgres(result.get(), &statement);
    return resultOf(result.get());
}

// A NULL leaves its type to the server; where the server cannot tell it
// (a bare parameter in a select list) it is a text, as Oracle binds it.
const std::string& PostgresConnection::prepared(const PostgresTranslation& statement,
                                                const std::vector<BoundValue>& values) {
    std::vector<TypeOid> types = typesOf(values);
    types.resize(static_cast<size_t>(statement.parameterCount));
    const std::string key = preparedKey(statement.sql, types);
    if (const std::string* name = prepared_.find(key))
        return *name;
    std::string name = "ora" + std::to_string(++statementSerial_);
    PgResult result = prepare(name, statement, types);
    if (hasState(result.get(), "42883") || hasState(result.get(), "42804"))
        result = prepareWithTextsUntyped(name, statement, types, std::move(result));
    if (hasState(result.get(), "42P18")) {
        std::ranges::replace(types, TypeOid{0}, kTextType);
        result = prepare(name, statement, types);
    }
    if (failed(result.get()))
        throw oracleErrorFromPostgres(result.get(), &statement);
    return prepared_.insert(key, std::move(name));
}

// Oracle reads a text bound beside a number or a date as one (ORA-01722 when
// it is none); the server does so for a parameter whose type it infers.
PgResult PostgresConnection::prepareWithTextsUntyped(const std::string& name,
                                                     const PostgresTranslation& statement,
                                                     std::vector<TypeOid>& types,
                                                     PgResult refused) {
    std::vector<TypeOid> untyped = types;
    std::ranges::replace(untyped, kTextType, TypeOid{0});
    if (untyped == types)
        return refused;
    PgResult result = prepare(name, statement, untyped);
    if (failed(result.get()))
        return refused;
    types = std::move(untyped);
    return result;
}

PgResult PostgresConnection::prepare(const std::string& name, const PostgresTranslation& statement,
                                     const std::vector<TypeOid>& types) {
    refuseNulCharacter(statement.sql);
    return PgResult(PQprepare(conn_.get(), name.c_str(), statement.sql.c_str(),
                              statement.parameterCount, types.data()));
}

void PostgresConnection::deallocate(const std::string& name) {
    const std::string sql = "DEALLOCATE \"" + name + '"';
    runInternal(sql.c_str());
}

}  // namespace db::postgres
