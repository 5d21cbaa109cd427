#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "db/Exceptions.h"
#include "db/sqlite/ServerObjects.h"
#include "db/sqlite/Session.h"
#include "db/sqlite/SqliteDriver.h"

namespace {

using db::DatabaseError;
using db::StatementResult;
using db::Value;
using db::sqlite::PackageAccess;
using db::sqlite::ServerObjects;
using db::sqlite::Session;

void registerTestObjects() {
    static bool done = false;
    if (done)
        return;
    done = true;
    ServerObjects& objects = ServerObjects::global();
    objects.addPackageVariable("TEST_NR.PKG.V_LIMITE", Value(0));
    objects.addPackageVariable("TEST_NR.PKG.V_SEGREDO", Value(7), PackageAccess::Private);
    objects.addRoutine("TEST_NR.PKG.GET_SEGREDO", [](Session& s, const std::vector<Value>&) {
        return s.packageVariable("TEST_NR.PKG.V_SEGREDO");
    });
}

// Table T holds ids 1 to 3 named A to C; U gives id 2 a nickname.
class BlockNameResolution : public ::testing::Test {
protected:
    std::unique_ptr<db::DriverConnection> connection;

    void SetUp() override {
        registerTestObjects();
        connection = db::sqlite::SqliteDriver().connect({{"SERVER NAME", ":memory:"}});
        run("CREATE TABLE T (ID NUMBER(10), NOME VARCHAR2(10))");
        run("CREATE TABLE U (ID NUMBER(10), APELIDO VARCHAR2(10))");
        run("CREATE TABLE LOG_NR (N NUMBER, TEXTO VARCHAR2(20))");
        run("INSERT INTO T VALUES (1, 'A')");
        run("INSERT INTO T VALUES (2, 'B')");
        run("INSERT INTO T VALUES (3, 'C')");
        run("INSERT INTO U VALUES (2, 'X')");
    }

    StatementResult run(const std::string& text) { return connection->execute(text, {}); }

    // The rows of a query as "id:name" texts joined by blanks.
    std::string rows(const std::string& query) {
        std::string text;
        for (const std::vector<Value>& row : run(query).rows) {
            if (!text.empty())
                text += ' ';
            for (size_t i = 0; i < row.size(); ++i)
                text += (i ? ":" : "") + row[i].asString();
        }
        return text;
    }

    std::string errorOf(const std::string& text) {
        try {
            run(text);
        } catch (const DatabaseError& e) {
            return e.what();
        }
        return "no error";
    }
};

TEST_F(BlockNameResolution, ColumnsWinOverVariablesThatBindOnlyWhereNoColumnMatches) {
    struct Case {
        const char* block;
        const char* query;
        const char* oracleRows;
    };
    const Case cases[] = {
        {"DECLARE id NUMBER := 3; BEGIN DELETE FROM t WHERE id = 3; END;", "SELECT id FROM t",
         "1 2"},
        {"DECLARE id NUMBER := 1; BEGIN DELETE FROM t WHERE id = id; END;", "SELECT id FROM t", ""},
        {"DECLARE t NUMBER := 2; BEGIN DELETE FROM t WHERE id = t; END;", "SELECT id FROM t",
         "1 3"},
        {"DECLARE x NUMBER := 2; BEGIN UPDATE t x SET nome = 'Z' WHERE x.id = x; END;",
         "SELECT id, nome FROM t WHERE nome = 'Z'", "2:Z"},
        {"DECLARE nome VARCHAR2(10); n NUMBER := 2; BEGIN\n"
         "  SELECT nome INTO nome FROM t WHERE id = n;\n"
         "  INSERT INTO log_nr (n, texto) VALUES (n, nome);\n"
         "END;",
         "SELECT n, texto FROM log_nr", "2:B"},
        {"DECLARE id NUMBER := 7; nome VARCHAR2(10) := 'G'; BEGIN\n"
         "  INSERT INTO t (id, nome) VALUES (id, nome);\n"
         "END;",
         "SELECT id, nome FROM t WHERE id > 3", "7:G"},
        // The outer query's column wins inside the subquery too.
        {"DECLARE nome VARCHAR2(10) := 'X'; BEGIN\n"
         "  DELETE FROM t WHERE EXISTS (SELECT 1 FROM u WHERE u.id = t.id AND nome = 'B');\n"
         "END;",
         "SELECT id FROM t", "1 3"},
        {"DECLARE k VARCHAR2(10) := 'X'; BEGIN\n"
         "  DELETE FROM t WHERE EXISTS (SELECT 1 FROM u WHERE u.id = t.id AND u.apelido = k);\n"
         "END;",
         "SELECT id FROM t", "1 3"},
        {"BEGIN FOR r IN (SELECT id, nome FROM t WHERE id < 3) LOOP\n"
         "  INSERT INTO log_nr (n, texto) VALUES (r.id, r.nome);\n"
         "END LOOP; END;",
         "SELECT n, texto FROM log_nr ORDER BY n", "1:A 2:B"},
        // A record named like the table: t.id is the table's column.
        {"BEGIN FOR t IN (SELECT 1 id, 'Q' nome FROM dual) LOOP\n"
         "  UPDATE t SET nome = t.nome || 'x' WHERE t.id = 1;\n"
         "END LOOP; END;",
         "SELECT id, nome FROM t ORDER BY id", "1:Ax 2:B 3:C"},
        {"BEGIN FOR r IN (SELECT 2 chave FROM dual) LOOP\n"
         "  UPDATE t SET nome = 'R' WHERE id = r.chave;\n"
         "END LOOP; END;",
         "SELECT id FROM t WHERE nome = 'R'", "2"},
        {"BEGIN test_nr.pkg.v_limite := 2; DELETE FROM t WHERE id > test_nr.pkg.v_limite; END;",
         "SELECT id FROM t", "1 2"},
        {"DECLARE k NUMBER := 1; BEGIN\n"
         "  DECLARE k NUMBER := 2; BEGIN DELETE FROM t WHERE id = k; END;\n"
         "  DELETE FROM t WHERE id = k + 2;\n"
         "END;",
         "SELECT id FROM t", "1"},
        {"DECLARE id NUMBER := 2; BEGIN\n"
         "  INSERT INTO log_nr (n) SELECT id FROM t WHERE id > id - 1;\n"
         "  INSERT INTO log_nr (n) SELECT id FROM u;\n"
         "END;",
         "SELECT n FROM log_nr ORDER BY n", "1 2 2 3"},
    };
    for (const Case& c : cases) {
        SetUp();
        run(c.block);
        EXPECT_EQ(rows(c.query), c.oracleRows) << c.block;
    }
}

TEST_F(BlockNameResolution, NamesNothingDeclaresAreCompileErrorsThatLeaveNothingBehind) {
    EXPECT_EQ(errorOf("BEGIN\n  DELETE FROM t;\n  DELETE FROM t WHERE id = nada;\nEND;"),
              "ORA-06550: line 3, column 3:\nPL/SQL: ORA-00904: \"NADA\": invalid identifier\n"
              "ORA-06550: line 3, column 3:\nPL/SQL: SQL Statement ignored");
    EXPECT_EQ(rows("SELECT COUNT(*) FROM t"), "3");
    EXPECT_EQ(errorOf("BEGIN DELETE FROM t WHERE id = = 1; DELETE FROM t; END;"),
              "ORA-06550: line 1, column 7:\nPL/SQL: ORA-00936: missing expression\n"
              "ORA-06550: line 1, column 7:\nPL/SQL: SQL Statement ignored");
}

TEST_F(BlockNameResolution, PrivatePackageVariablesAreTheirPackagesOwn) {
    const std::string component = "PLS-00302: component 'V_SEGREDO' must be declared";
    struct Case {
        const char* block;
        const char* where;
    };
    const Case cases[] = {
        {"BEGIN test_nr.pkg.v_segredo := 1; END;", "line 1, column 19"},
        {"BEGIN\n  test_nr.pkg.v_segredo ::= 1;\nEND;", "line 2, column 15"},
        {"DECLARE v NUMBER; BEGIN v := test_nr.pkg.v_segredo; END;", "line 1, column 42"},
        {"DECLARE v NUMBER; BEGIN v := test_nr.pkg.v_segredo + 1; END;", "line 1, column 42"},
        {"BEGIN DELETE FROM t WHERE id = test_nr.pkg.v_segredo; END;", "line 1, column 44"},
        {"DECLARE v NUMBER; BEGIN SELECT test_nr.pkg.v_segredo INTO v FROM dual; END;",
         "line 1, column 44"},
        {"BEGIN SELECT 1 INTO test_nr.pkg.v_segredo FROM dual; END;", "line 1, column 33"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(errorOf(c.block), "ORA-06550: " + std::string(c.where) + ":\n" + component)
            << c.block;
    }
    EXPECT_EQ(errorOf("SELECT test_nr.pkg.v_segredo FROM dual"),
              "ORA-06553: PLS-302: component 'V_SEGREDO' must be declared");
    EXPECT_EQ(rows("SELECT test_nr.pkg.get_segredo FROM dual"), "7");
}

}  // namespace
