#include "plant/SessionTables.h"

#include "plant/SqliteStatement.h"

namespace plant {

void createSessionTables(sqlite3* db) {
    execSql(db, R"(
CREATE TEMP TABLE IF NOT EXISTS VORNA_SESSION (
    NAME VARCHAR2(100),
    C_VALUE VARCHAR2(4000),
    N_VALUE NUMBER
);
CREATE TEMP TABLE IF NOT EXISTS EMPRESAS_PERMITIDAS (
    CODIGO_EMPRESA NUMBER(10) NOT NULL PRIMARY KEY
);
CREATE TEMP TABLE IF NOT EXISTS CLAUSULA_IN (
    NUMERO NUMBER,
    CHAVE NUMBER,
    CARACTER VARCHAR2(4000)
);
)");
}

}  // namespace plant
