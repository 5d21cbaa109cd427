#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "db/Exceptions.h"
#include "db/sqlite/DdlTranslator.h"
#include "db/sqlite/SqliteConnection.h"

namespace {

using db::DatabaseError;
using db::Value;
using db::sqlite::SqliteConnection;

std::string translated(std::string_view oracle) {
    db::Tokenized tokenized = db::tokenize(oracle);
    std::vector<db::Token> significant;
    for (const db::Token& token : tokenized.tokens) {
        if (!token.isTrivia())
            significant.push_back(token);
    }
    try {
        return db::sqlite::translateDdl(significant).sql;
    } catch (const DatabaseError& e) {
        return e.what();
    }
}

TEST(DdlTranslation, WritesOracleTablesWithTheirNamesAndTypes) {
    const std::pair<const char*, const char*> cases[] = {
        {"create table vorna_pcp.item (id number(10) not null primary key, nome varchar2(20) "
         "default 'a', \"Misto\" char, criado date default sysdate)",
         "CREATE TABLE \"ITEM\" (\"ID\" NUMBER(10) NOT NULL PRIMARY KEY, \"NOME\" VARCHAR2(20) "
         "DEFAULT 'a', \"Misto\" CHAR(1), \"CRIADO\" DATE DEFAULT (unixepoch('now', "
         "'localtime') / 86400 + 25569 + unixepoch('now', 'localtime') % 86400 / 86400.0))"},
        {"CREATE TABLE t (a NUMBER(*,0), b NVARCHAR2(5), c VARCHAR2(5 CHAR), d INTEGER, "
         "e FLOAT(10), f NUMBER DEFAULT -1, CONSTRAINT pk_t PRIMARY KEY (a, d), "
         "UNIQUE (b), FOREIGN KEY (d) REFERENCES vorna.pai (id) ON DELETE CASCADE, "
         "CHECK (a > 0));",
         "CREATE TABLE \"T\" (\"A\" NUMBER(38,0), \"B\" VARCHAR2 CHAR(5), \"C\" VARCHAR2 CHAR(5), "
         "\"D\" NUMBER(38), \"E\" FLOAT, \"F\" NUMBER DEFAULT -1, CONSTRAINT \"PK_T\" PRIMARY KEY "
         "(\"A\", \"D\"), UNIQUE (\"B\"), FOREIGN KEY (\"D\") REFERENCES \"PAI\" (\"ID\") ON "
         "DELETE CASCADE, CHECK (a > 0))"},
        {"create unique index vorna.ix on vorna.empresa (codigo desc, nome)",
         "CREATE UNIQUE INDEX \"IX\" ON \"EMPRESA\" (\"CODIGO\" DESC, \"NOME\")"},
        {"alter table t add (lote varchar2(10) not null)",
         "ALTER TABLE \"T\" ADD COLUMN \"LOTE\" VARCHAR2(10) NOT NULL"},
        {"drop table VORNA_PCP.item cascade constraints purge", "DROP TABLE \"ITEM\""},
        {"drop index ix", "DROP INDEX \"IX\""},
        {"truncate table vorna.clausula_in", "DELETE FROM \"CLAUSULA_IN\""},
    };
    for (const auto& [oracle, sqlite] : cases)
        EXPECT_EQ(translated(oracle), sqlite) << oracle;
}

TEST(DdlTranslation, RefusesWhatItDoesNotTranslate) {
    const std::pair<const char*, const char*> cases[] = {
        {"CREATE TEMP TABLE t (a NUMBER)", "ORA-03001: unimplemented feature: CREATE TEMP"},
        {"CREATE TRIGGER x BEFORE INSERT ON t BEGIN SELECT 1; END",
         "ORA-03001: unimplemented feature: CREATE TRIGGER"},
        {"CREATE SEQUENCE s", "ORA-03001: unimplemented feature: CREATE SEQUENCE"},
        {"ALTER TABLE t MODIFY (a NUMBER(5))",
         "ORA-03001: unimplemented feature: ALTER TABLE MODIFY"},
        {"ALTER TABLE t ADD (a NUMBER, b NUMBER)",
         "ORA-03001: unimplemented feature: ALTER TABLE ADD of several columns"},
        {"CREATE TABLE t (a NUMBER) TABLESPACE users",
         "ORA-03001: unimplemented feature: CREATE TABLE TABLESPACE"},
        {"CREATE TABLE t AS SELECT * FROM u",
         "ORA-03001: unimplemented feature: CREATE TABLE AS SELECT"},
        {"CREATE TABLE t (a NUMBER DEFAULT USER)",
         "ORA-03001: unimplemented feature: DEFAULT other than a constant or SYSDATE"},
        {"CREATE TABLE t (a TEXT)", "ORA-00902: invalid datatype"},
        {"CREATE TABLE t (a NUMBER CHECK (a > :x))",
         "ORA-01027: bind variables not allowed for data definition operations"},
        {"CREATE TABLE t (a NUMBER", "ORA-00907: missing right parenthesis"},
        {"DROP TABLE dual", "ORA-01031: insufficient privileges"},
        {"TRUNCATE TABLE sys_x.t", "ORA-01918: user 'SYS_X' does not exist"},
    };
    for (const auto& [oracle, error] : cases)
        EXPECT_EQ(translated(oracle), error) << oracle;
}

TEST(DdlTranslation, TablesKeepOracleNamesAndDefaultSysdateIsTheInsertTime) {
    SqliteConnection c(db::ConnectParams{{"SERVER NAME", ":memory:"}});
    c.execute(
        "create table vorna_pcp.caixa (id number, \"Nota\" varchar2(5), "
        "criado date default sysdate)",
        {});
    c.execute("insert into caixa (id) values (1)", {});
    db::StatementResult r = c.execute("select * from caixa", {});
    ASSERT_EQ(r.columns.size(), 3u);
    EXPECT_EQ(r.columns[0].name, "ID");
    EXPECT_EQ(r.columns[1].name, "Nota");
    EXPECT_EQ(r.columns[2].name, "CRIADO");
    EXPECT_EQ(r.columns[2].type, db::FieldType::DateTime);
    EXPECT_EQ(c.execute("select count(*) from caixa where criado between sysdate - 1 / 1440 "
                        "and sysdate and criado = trunc(criado, 'MI') + to_number(to_char(criado, "
                        "'SS')) / 86400",
                        {})
                  .rows.at(0)
                  .at(0),
              Value(1));
}

TEST(DdlTranslation, DualAlwaysHoldsItsOneRow) {
    SqliteConnection c(db::ConnectParams{{"SERVER NAME", ":memory:"}});
    for (const char* statement : {"INSERT INTO dual VALUES ('Y')", "UPDATE dual SET dummy = 'Y'",
                                  "DELETE FROM dual", "DELETE dual", "TRUNCATE TABLE dual",
                                  "DROP TABLE dual", "BEGIN DELETE FROM dual; END;"}) {
        try {
            c.execute(statement, {});
            ADD_FAILURE() << "no error from " << statement;
        } catch (const DatabaseError& e) {
            EXPECT_NE(std::string(e.what()).find("ORA-01031: insufficient privileges"),
                      std::string::npos)
                << statement << ": " << e.what();
        }
    }
    EXPECT_EQ(c.execute("SELECT dummy, count(*) FROM dual GROUP BY dummy", {}).rows,
              (std::vector<std::vector<Value>>{{Value("X"), Value(1)}}));
}

}  // namespace
