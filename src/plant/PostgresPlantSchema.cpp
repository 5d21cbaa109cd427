#include "plant/PostgresPlantSchema.h"

#include <string>
#include <vector>

#include "db/Engine.h"
#include "db/Exceptions.h"
#include "db/postgres/NativeSession.h"
#include "plant/PlantSequences.h"
#include "plant/PlantTables.h"
#include "plant/PostgresDdl.h"
#include "plant/PostgresServerStorage.h"
#include "plant/PostgresServerObjects.h"
#include "plant/PrintJournalTables.h"
#include "plant/ServerTables.h"

namespace plant {

namespace {

using db::postgres::NativeSession;

// Any fixed number: set-ups of the same database wait for one another.
constexpr long long kSetUpLock = 0x564f524e41504c54;  // "VORNAPLT"

constexpr const char* kSchemas[] = {"vorna",     "vorna_pcp", "vorna_ven",
                                    "vorna_fis", "vorna_mat", "vorna_pec"};

// The embedded database's history, step for step, from the same DDL.
std::vector<std::vector<std::string_view>> serverSchemaSteps() {
    std::vector<std::string_view> first = plantTablesV1Ddl();
    first.push_back(serverTablesDdl());
    return {first, {printJournalTablesV2Ddl()}, {printJournalProductionTableV3Ddl()}};
}

std::string schemaNames() {
    std::string list;
    for (const char* schema : kSchemas)
        list += (list.empty() ? "" : ", ") + std::string(schema);
    return list;
}

std::string schemaList() {
    std::string list;
    for (const char* schema : kSchemas)
        list += (list.empty() ? "'" : ", '") + std::string(schema) + "'";
    return list;
}

bool hasVersionTable(NativeSession& session) {
    return session.query("SELECT to_regclass('vorna.plant_schema_version') IS NOT NULL")
               .at(0)
               .at(0) == "t";
}

int storedVersion(NativeSession& session) {
    if (!hasVersionTable(session))
        return 0;
    const auto rows = session.query("SELECT max(version) FROM vorna.plant_schema_version");
    return rows.at(0).at(0) ? std::stoi(*rows.at(0).at(0)) : 0;
}

bool hasPlantSchemaTables(NativeSession& session) {
    return !session
                .query("SELECT 1 FROM pg_catalog.pg_tables WHERE schemaname IN (" + schemaList() +
                       ") LIMIT 1")
                .empty();
}

// Refuses databases this program must not touch; returns the version to upgrade from.
int currentVersion(NativeSession& session, int latest) {
    if (!hasVersionTable(session)) {
        if (hasPlantSchemaTables(session)) {
            throw db::GeneralError(
                "O banco de dados não é um banco de dados da planta: contém outras tabelas.");
        }
        return 0;
    }
    const int version = storedVersion(session);
    if (version > latest) {
        throw db::GeneralError("O banco de dados da planta tem a versão " +
                               std::to_string(version) + ", mais nova que a deste programa (" +
                               std::to_string(latest) + ").");
    }
    return version;
}

void createSchemas(NativeSession& session) {
    std::string sql;
    for (const char* schema : kSchemas)
        sql += "CREATE SCHEMA IF NOT EXISTS " + std::string(schema) + ";\n";
    sql += "CREATE TABLE IF NOT EXISTS vorna.plant_schema_version (version integer NOT NULL);\n";
    session.run(sql);
}

void createSequences(NativeSession& session) {
    for (const PlantSequence& sequence : plantSequences()) {
        session.run("CREATE SEQUENCE IF NOT EXISTS " + sequence.name + " START WITH " +
                    std::to_string(sequence.startWith) + " CACHE " +
                    std::to_string(sequence.cache));
    }
}

void recordVersion(NativeSession& session, int version) {
    session.run("DELETE FROM vorna.plant_schema_version");
    session.query("INSERT INTO vorna.plant_schema_version (version) VALUES ($1)",
                  {std::to_string(version)});
}

void upgrade(NativeSession& session) {
    const std::vector<std::vector<std::string_view>> steps = serverSchemaSteps();
    const int latest = static_cast<int>(steps.size());
    const int from = currentVersion(session, latest);
    createSchemas(session);
    // Names the DDL leaves unqualified (references, indexed tables, view
    // bodies) are found in the plant's schemas.
    session.run("SET LOCAL search_path TO " + schemaNames() + ", oracompat, pg_catalog");
    for (int version = from + 1; version <= latest; ++version) {
        std::string references;
        for (std::string_view oracleDdl : steps[static_cast<size_t>(version - 1)]) {
            const PostgresDdl ddl = postgresDdl(oracleDdl);
            session.run(ddl.statements);
            references += ddl.references;
        }
        if (!references.empty())
            session.run(references);
    }
    createSequences(session);
    session.run(std::string(postgresServerStorageScript()));
    session.run(std::string(postgresServerObjectsScript()));
    recordVersion(session, latest);
}

// An engine session installs the compatibility schema the objects build on.
void installCompatibilitySchema(const db::ConnectParams& params) {
    db::Engine::global().openConnection("ORACLE", params);
}

}  // namespace

void createOrUpgradePlantSchema(const db::ConnectParams& params) {
    installCompatibilitySchema(params);
    NativeSession session(params);
    session.run("BEGIN");
    try {
        session.run("SELECT pg_advisory_xact_lock(" + std::to_string(kSetUpLock) + ")");
        upgrade(session);
        session.run("COMMIT");
    } catch (...) {
        session.run("ROLLBACK");
        throw;
    }
}

int plantSchemaVersion(const db::ConnectParams& params) {
    NativeSession session(params);
    return storedVersion(session);
}

}  // namespace plant
