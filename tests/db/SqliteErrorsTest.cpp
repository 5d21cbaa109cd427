#include "db/sqlite/OracleErrors.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

#include "db/sqlite/SqliteConnection.h"

namespace {

// SQLite's own failures on a connection set up like the plant's, as Oracle
// would have reported them.
TEST(SqliteErrors, MapsSqliteFailuresToOracleTexts) {
    db::sqlite::SqliteConnection c(db::ConnectParams{{"SERVER NAME", ":memory:"}});
    sqlite3* db = c.handle();
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TABLE PAI (ID INTEGER PRIMARY KEY);"
                           "CREATE TABLE FILHO (ID NUMBER NOT NULL, PAI_ID INTEGER REFERENCES PAI,"
                           " CODIGO VARCHAR2(5), LOTE VARCHAR2(5), CHECK (ID > 0));"
                           "CREATE UNIQUE INDEX UK_FILHO_CODIGO ON FILHO (CODIGO, LOTE);"
                           "CREATE TABLE SEM_NOME (A NUMBER UNIQUE);"
                           "CREATE TRIGGER PAI_FECHADO BEFORE INSERT ON PAI WHEN NEW.ID = 99"
                           " BEGIN SELECT RAISE(ABORT, 'ORA-20002: lote fechado'); END;"
                           "INSERT INTO PAI VALUES (1);"
                           "INSERT INTO FILHO VALUES (1, 1, 'A', 'L');"
                           "INSERT INTO SEM_NOME VALUES (1);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    struct Case {
        const char* sql;
        int code;
        const char* message;
    };
    const Case cases[] = {
        {"SELECT * FROM NADA", 942, "ORA-00942: table or view does not exist"},
        {"SELECT nada FROM PAI", 904, "ORA-00904: \"NADA\": invalid identifier"},
        {"SELECT PAI.NADA FROM PAI", 904, "ORA-00904: \"PAI\".\"NADA\": invalid identifier"},
        {"INSERT INTO PAI VALUES (1)", 1, "ORA-00001: unique constraint (PAI.ID) violated"},
        {"INSERT INTO FILHO VALUES (2, 1, 'A', 'L')", 1,
         "ORA-00001: unique constraint (UK_FILHO_CODIGO) violated"},
        {"INSERT INTO SEM_NOME VALUES (1)", 1,
         "ORA-00001: unique constraint (SEM_NOME.A) violated"},
        {"INSERT INTO FILHO (PAI_ID) VALUES (1)", 1400,
         "ORA-01400: cannot insert NULL into (\"FILHO\".\"ID\")"},
        {"INSERT INTO FILHO VALUES (3, 9, 'B', 'L')", 2291,
         "ORA-02291: integrity constraint violated - parent key not found"},
        {"INSERT INTO FILHO VALUES (-1, 1, 'C', 'L')", 2290,
         "ORA-02290: check constraint (ID > 0) violated"},
        {"SELEC secret_word FROM PAI", 900, "ORA-00900: invalid SQL statement"},
        {"SELECT (1", 900, "ORA-00900: invalid SQL statement"},
        {"INSERT INTO PAI VALUES (99)", 20002, "ORA-20002: lote fechado"},
        {"SELECT nada(1)", 904, "ORA-00904: \"NADA\": invalid identifier"},
        {"SELECT zeroblob(10000000000)", 600, "ORA-00600: internal error: string or blob too big"},
    };
    for (const Case& c : cases) {
        ASSERT_NE(sqlite3_exec(db, c.sql, nullptr, nullptr, nullptr), SQLITE_OK) << c.sql;
        db::DatabaseError e = db::sqlite::lastOracleError(db);
        EXPECT_EQ(e.code(), c.code) << c.sql;
        EXPECT_STREQ(e.what(), c.message) << c.sql;
    }
}

}  // namespace
