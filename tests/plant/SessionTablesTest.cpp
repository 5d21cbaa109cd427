#include "plant/SessionTables.h"

#include <gtest/gtest.h>

#include "PlantFile.h"
#include "plant/PlantSchema.h"
#include "plant/SqliteStatement.h"

namespace {

long long rows(sqlite3* db, const char* table) {
    plant::SqliteStatement query(db, std::string("SELECT COUNT(*) FROM ") + table);
    query.step();
    return query.columnInteger(0);
}

TEST(SessionTables, EachConnectionHasItsOwnRows) {
    PlantFile file;
    plant::createOrUpgradePlantSchema(file.db());
    sqlite3* other = file.openAnother();
    plant::createSessionTables(file.db());
    plant::createSessionTables(other);
    plant::createSessionTables(file.db());  // again on the same connection: no error, rows kept

    file.exec(R"(
INSERT INTO VORNA_SESSION (NAME, C_VALUE, N_VALUE) VALUES ('*BDE*LANGUAGE', '3', 1);
INSERT INTO EMPRESAS_PERMITIDAS (CODIGO_EMPRESA) VALUES (1);
INSERT INTO CLAUSULA_IN (NUMERO, CHAVE, CARACTER) VALUES (12, 0, 'Não enviado');)");
    plant::createSessionTables(file.db());
    for (const char* table : {"VORNA_SESSION", "EMPRESAS_PERMITIDAS", "CLAUSULA_IN"}) {
        EXPECT_EQ(rows(file.db(), table), 1) << table;
        EXPECT_EQ(rows(other, table), 0) << table;
    }
    sqlite3_close(other);
    EXPECT_EQ(file.scalar("SELECT COUNT(*) FROM sqlite_schema WHERE name = 'VORNA_SESSION'"), 0);
    EXPECT_TRUE(plant::isPlantDatabase(file.db()));
}

}  // namespace
