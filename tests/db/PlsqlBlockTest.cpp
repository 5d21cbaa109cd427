#include "db/sqlite/PlsqlBlock.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "FailuresOutsideAStatement.h"
#include "db/Exceptions.h"
#include "db/sqlite/PlsqlValues.h"
#include "db/sqlite/ServerObjects.h"
#include "db/sqlite/Session.h"
#include "db/sqlite/SqliteDriver.h"

namespace {

using db::DatabaseError;
using db::StatementResult;
using db::Value;
using db::sqlite::ServerObjects;
using db::sqlite::Session;

// What the test routines saw, per call.
std::vector<Value> seenByRoutine;

void registerTestObjects() {
    static bool done = false;
    if (done)
        return;
    done = true;
    ServerObjects& objects = ServerObjects::global();
    objects.addPackageVariable("TEST_PL.PKG_LOTE.V_CANCELANDO", Value(0));
    objects.addPackageVariable("TEST_PL.PKG_LOTE.V_MOTIVO", Value::null());
    // Records the package variables as a server trigger would read them.
    objects.addRoutine("TEST_PL.PKG_LOTE.OBSERVA", [](Session& s, const std::vector<Value>&) {
        seenByRoutine.push_back(s.packageVariable("TEST_PL.PKG_LOTE.V_CANCELANDO"));
        seenByRoutine.push_back(s.packageVariable("TEST_PL.PKG_LOTE.V_MOTIVO"));
        return Value();
    });
    objects.addRoutine("TEST_PL.PKG_LOTE.RECUSA", [](Session&, const std::vector<Value>&) -> Value {
        throw DatabaseError("ORA-20010: lote em uso", 20010);
    });
    objects.addRoutine("TEST_PL.PKG.GUARDA", [](Session&, const std::vector<Value>& args) {
        seenByRoutine.insert(seenByRoutine.end(), args.begin(), args.end());
        return Value();
    });
    objects.addRoutine("VORNA_FIS.PKG_TEST_PL.GRAVA", [](Session& s, const std::vector<Value>&) {
        s.execute("INSERT INTO INCONSISTENCIA_PL (N) VALUES (1)", {});
        return Value();
    });
    objects.addRoutine("TEST_PL.SET_NLS", [](Session&, const std::vector<Value>&) {
        seenByRoutine.push_back(Value("nls"));
        return Value();
    });
    objects.addRoutine("TEST_PL.PKG.DOBRO", [](Session&, const std::vector<Value>& args) {
        return Value(args.at(0).asInteger() * 2);
    });
}

// Oracle's text of each value the routines saw; "<null>" for NULL. Numbers
// compare by value whether SQLite returned them as integers or reals.
std::vector<std::string> seenTexts() {
    std::vector<std::string> texts;
    for (const Value& v : seenByRoutine) {
        texts.push_back(v.isNull() ? "<null>" : db::sqlite::plsql::textOf(v));
    }
    return texts;
}

using Texts = std::vector<std::string>;

DatabaseError parseErrorOf(const std::string& text) {
    try {
        db::sqlite::parseBlock(text);
    } catch (const DatabaseError& e) {
        return e;
    }
    ADD_FAILURE() << "parsed: " << text;
    return DatabaseError("");
}

TEST(PlsqlBlockParse, RecognisesBlocksByTheirFirstWord) {
    EXPECT_TRUE(db::sqlite::isBlock(db::tokenize("  -- c\n begin null; end;").tokens));
    EXPECT_TRUE(db::sqlite::isBlock(db::tokenize("DECLARE v NUMBER; BEGIN NULL; END;").tokens));
    EXPECT_FALSE(db::sqlite::isBlock(db::tokenize("select 1 from dual").tokens));
}

TEST(PlsqlBlockParse, TextsOutsideTheSubsetGiveOracleCompileErrors) {
    registerTestObjects();
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"BEGIN GOTO fim; END;",
         "ORA-06550: line 1, column 7:\nPLS-00103: Encountered the symbol \"GOTO\""},
        {"BEGIN\n  NULL;\n  v_x := 1;\nEND;",
         "ORA-06550: line 3, column 3:\nPLS-00201: identifier 'V_X' must be declared"},
        {"BEGIN test_pl.pkg.nada(1); END;", "PLS-00201: identifier 'TEST_PL.PKG.NADA'"},
        {"BEGIN test_pl.pkg_lote.nada := 1; END;", "PLS-00201: identifier 'TEST_PL.PKG_LOTE.NADA'"},
        {"BEGIN NULL; END", "Encountered the symbol \"end-of-file\""},
        {"BEGIN END;", "Encountered the symbol \"END\""},
        {"BEGIN RAISE; END;", "PLS-00367"},
        {"BEGIN EXIT; END;", "PLS-00376"},
        {"DECLARE v NUMBER NOT NULL; BEGIN NULL; END;", "PLS-00218"},
        {"DECLARE c CONSTANT NUMBER; BEGIN NULL; END;", "PLS-00322"},
        {"DECLARE c CONSTANT NUMBER := 1; BEGIN c := 2; END;", "PLS-00363"},
        {"DECLARE v VARCHAR2; BEGIN NULL; END;", "PLS-00215"},
        {"DECLARE v TIPO_X; BEGIN NULL; END;", "PLS-00201: identifier 'TIPO_X'"},
        {"DECLARE CURSOR c IS SELECT 1 FROM DUAL; BEGIN NULL; END;", "\"CURSOR\""},
        {"BEGIN SELECT 1 FROM DUAL; END;", "PLS-00428"},
        {"BEGIN IF 1 = 1 NULL; END IF; END;",
         "Encountered the symbol \";\" when expecting one of the following:\n   THEN"},
        {"BEGIN NULL; EXCEPTION WHEN SEM_NOME THEN NULL; END;", "'SEM_NOME' must be declared"},
        {"BEGIN UPDATE t SET a = 1 RETURNING a INTO :x; END;", "\"RETURNING\""},
        {"BEGIN raise_application_error(-20001); END;", "PLS-00306"},
        {"DECLARE n NUMBER(6,.5); BEGIN NULL; END;",
         "Encountered the symbol \".5\" when expecting one of the following:\n   <an integer>"},
        {"DECLARE n NUMBER(1e3); BEGIN NULL; END;", "Encountered the symbol \"1e3\""},
        {"DECLARE n NUMBER(99999999999); BEGIN NULL; END;",
         "Encountered the symbol \"99999999999\""},
        {"DECLARE n NUMBER(6,; BEGIN NULL; END;", "Encountered the symbol \";\""},
    };
    for (const Case& c : cases) {
        DatabaseError e = parseErrorOf(c.text);
        EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.text << "\n"
                                                                            << e.what();
    }
    EXPECT_EQ(parseErrorOf("BEGIN 'x").code(), 1756);
}

class PlsqlBlockTest : public ::testing::Test {
protected:
    std::unique_ptr<db::DriverConnection> connection;

    void SetUp() override {
        registerTestObjects();
        seenByRoutine.clear();
        connection = db::sqlite::SqliteDriver().connect({{"SERVER NAME", ":memory:"}});
        run("CREATE TABLE LOTE (ID NUMBER(10) PRIMARY KEY, CAIXA VARCHAR2(20), PESO NUMBER(10,3))");
        run("CREATE TABLE LOG_PL (N NUMBER, TEXTO VARCHAR2(200))");
    }

    StatementResult run(const std::string& text, const std::vector<Value>& params = {}) {
        return connection->execute(text, params);
    }

    DatabaseError errorOf(const std::string& text, const std::vector<Value>& params = {}) {
        try {
            run(text, params);
        } catch (const DatabaseError& e) {
            return e;
        }
        ADD_FAILURE() << "no error from: " << text;
        return DatabaseError("");
    }

    Value single(const std::string& sql) {
        StatementResult r = run(sql);
        EXPECT_EQ(r.rows.size(), 1u) << sql;
        return r.rows.at(0).at(0);
    }

    int64_t count(const std::string& fromClause) {
        return single("SELECT COUNT(*) FROM " + fromClause).asInteger();
    }

    Value packageVariable(const std::string& name) {
        return dynamic_cast<Session&>(*connection).packageVariable(name);
    }
};

TEST_F(PlsqlBlockTest, UpdateThenInsertWhenNothingWasFound) {
    const std::string block =
        "BEGIN\n"
        "  UPDATE LOTE SET PESO = PESO + :peso WHERE ID = :id;\n"
        "  IF SQL%NOTFOUND THEN\n"
        "    INSERT INTO LOTE (ID, CAIXA, PESO) VALUES (:id, :caixa, :peso);\n"
        "  END IF;\n"
        "END;";
    run(block, {Value(2.5), Value(7), Value(7), Value("C7"), Value(2.5)});
    run(block, {Value(1.5), Value(7), Value(7), Value("C7"), Value(1.5)});
    EXPECT_EQ(count("LOTE"), 1);
    EXPECT_DOUBLE_EQ(single("SELECT PESO FROM LOTE WHERE ID = 7").asFloat(), 4.0);
}

TEST_F(PlsqlBlockTest, NumberLiteralsBeyondTheDoublesOverflowOrBecomeZero) {
    run("INSERT INTO LOG_PL (N) VALUES (1)");
    run("DECLARE v NUMBER := 1.5e-999; BEGIN UPDATE LOG_PL SET N = v + 2.25; END;");
    EXPECT_EQ(single("SELECT N FROM LOG_PL").asFloat(), 2.25);
    EXPECT_STREQ(errorOf("DECLARE v NUMBER := 1e999; BEGIN NULL; END;").what(),
                 "ORA-01426: numeric overflow");
}

TEST_F(PlsqlBlockTest, SqlAttributesDescribeTheLastStatement) {
    run("INSERT INTO LOTE (ID, CAIXA) VALUES (1, 'A')");
    run("INSERT INTO LOTE (ID, CAIXA) VALUES (2, 'A')");
    run("DECLARE v_n INTEGER; achou BOOLEAN; BEGIN\n"
        "  UPDATE LOTE SET PESO = 1 WHERE CAIXA = 'A';\n"
        "  v_n := SQL%ROWCOUNT; achou := SQL%FOUND;\n"
        "  IF achou AND NOT SQL%NOTFOUND THEN INSERT INTO LOG_PL (N) VALUES (v_n); END IF;\n"
        "  DELETE LOTE WHERE CAIXA = 'Z';\n"
        "  IF NOT SQL%FOUND THEN INSERT INTO LOG_PL (N) VALUES (SQL%ROWCOUNT); END IF;\n"
        "END;");
    StatementResult r = run("SELECT N FROM LOG_PL ORDER BY N");
    ASSERT_EQ(r.rows.size(), 2u);
    EXPECT_EQ(r.rows[0][0].asInteger(), 0);
    EXPECT_EQ(r.rows[1][0].asInteger(), 2);
}

// The undo block of a label: the package variables are set while the lot is
// deleted and back to 0 afterwards, also when the deletion is refused.
TEST_F(PlsqlBlockTest, PackageVariableIsResetByTheHandlerThatReraises) {
    const std::string undo = R"(begin
   test_pl.pkg_lote.v_cancelando ::= 1;
   test_pl.pkg_lote.v_motivo ::= :motivo;
   begin
     delete lote
      where id = :id_lote_entrada ;
     test_pl.pkg_lote.observa;
     if :recusa = 1 then
       test_pl.pkg_lote.recusa();
     end if;
     test_pl.pkg_lote.v_cancelando ::= 0;
   exception when others then
     test_pl.pkg_lote.v_cancelando ::= 0;
     raise;
   end;
end;)";
    run("INSERT INTO LOTE (ID, CAIXA) VALUES (5, 'C5')");
    run("INSERT INTO LOTE (ID, CAIXA) VALUES (6, 'C6')");

    run(undo, {Value("01-falha"), Value(5), Value(0)});
    EXPECT_EQ(count("LOTE"), 1);
    EXPECT_EQ(seenTexts(), (Texts{"1", "01-falha"}));
    EXPECT_EQ(packageVariable("TEST_PL.PKG_LOTE.V_CANCELANDO").asInteger(), 0);

    DatabaseError e = errorOf(undo, {Value("04-falha"), Value(6), Value(1)});
    EXPECT_STREQ(e.what(), "ORA-20010: lote em uso");
    EXPECT_EQ(e.code(), 20010);
    EXPECT_EQ(packageVariable("TEST_PL.PKG_LOTE.V_CANCELANDO").asInteger(), 0);
    EXPECT_EQ(count("LOTE"), 1) << "the failed block keeps none of its changes";
}

TEST_F(PlsqlBlockTest, SelectIntoNeedsExactlyOneRow) {
    run("INSERT INTO LOTE (ID, CAIXA, PESO) VALUES (1, 'A', 2)");
    run("INSERT INTO LOTE (ID, CAIXA, PESO) VALUES (2, 'A', 3)");
    const std::string block =
        "DECLARE v_id NUMBER; v_peso NUMBER; BEGIN\n"
        "  SELECT ID, PESO INTO v_id, v_peso FROM LOTE WHERE CAIXA = :caixa;\n"
        "  INSERT INTO LOG_PL (N) VALUES (v_id + v_peso);\n"
        "END;";
    DatabaseError many = errorOf(block, {Value("A")});
    EXPECT_STREQ(many.what(), "ORA-01422: exact fetch returns more than requested number of rows");
    EXPECT_EQ(many.code(), 1422);
    DatabaseError none = errorOf(block, {Value("Z")});
    EXPECT_STREQ(none.what(), "ORA-01403: no data found");
    EXPECT_EQ(none.code(), 1403);
    run("UPDATE LOTE SET CAIXA = 'B' WHERE ID = 2");
    run(block, {Value("B")});
    EXPECT_EQ(single("SELECT N FROM LOG_PL").asInteger(), 5);
}

TEST_F(PlsqlBlockTest, HandlersSeeSqlcodeAndSqlerrmAndKeepEarlierChanges) {
    run("DECLARE v NUMBER; BEGIN\n"
        "  INSERT INTO LOG_PL (N, TEXTO) VALUES (1, 'antes');\n"
        "  BEGIN\n"
        "    SELECT ID INTO v FROM LOTE;\n"
        "  EXCEPTION WHEN TOO_MANY_ROWS OR NO_DATA_FOUND THEN\n"
        "    INSERT INTO LOG_PL (N, TEXTO) VALUES (SQLCODE, SQLERRM);\n"
        "  END;\n"
        "  INSERT INTO LOTE (ID) VALUES (1);\n"
        "  INSERT INTO LOTE (ID) VALUES (1);\n"
        "EXCEPTION\n"
        "  WHEN DUP_VAL_ON_INDEX THEN INSERT INTO LOG_PL (N, TEXTO) VALUES (SQLCODE, 'dup');\n"
        "END;");
    StatementResult r = run("SELECT N, TEXTO FROM LOG_PL ORDER BY N");
    ASSERT_EQ(r.rows.size(), 3u);
    EXPECT_EQ(r.rows[0][0].asInteger(), -1);
    EXPECT_EQ(r.rows[0][1].asString(), "dup");
    EXPECT_EQ(r.rows[1][0].asInteger(), 1);
    EXPECT_EQ(r.rows[2][0].asInteger(), 100);
    EXPECT_EQ(r.rows[2][1].asString(), "ORA-01403: no data found");
    EXPECT_EQ(count("LOTE"), 1) << "the handled block keeps the statements before the failure";
}

// What fails outside a statement (a condition, a loop's query or bounds, an
// inner block's declaration) is handled as a failed statement is: the block's
// earlier work stays. A handled block's own declaration fails to its caller,
// and COMMIT inside a block with handlers keeps what came before.
TEST_F(PlsqlBlockTest, WhatFailsOutsideAStatementKeepsTheBlocksEarlierWork) {
    const auto outcome = [this](const std::string& block) {
        std::string result = "ok";
        try {
            run(block);
        } catch (const DatabaseError& e) {
            result = e.what();
        }
        for (const auto& row : run("SELECT ID, CAIXA FROM LOTE ORDER BY ID").rows)
            result += " " + row[0].asString() + ":" + row[1].asString();
        run("DELETE FROM LOTE");
        return result;
    };
    const std::string before = "BEGIN INSERT INTO LOTE (ID, CAIXA) VALUES (1, 'a'); ";
    const std::string handler =
        "EXCEPTION WHEN ZERO_DIVIDE THEN INSERT INTO LOTE (ID, CAIXA) VALUES (2, 'h'); END;";
    for (const std::string& part :
         failuresOutsideAStatement("INSERT INTO LOTE (ID, CAIXA) VALUES "))
        EXPECT_EQ(outcome(before + part + handler), "ok 1:a 2:h") << part;
    const std::pair<const char*, const char*> cases[] = {
        {"DECLARE v NUMBER := 1 / 0; BEGIN NULL; EXCEPTION WHEN OTHERS THEN"
         " INSERT INTO LOTE (ID, CAIXA) VALUES (3, 'own'); END;",
         "ORA-01476: divisor is equal to zero"},
        {"BEGIN INSERT INTO LOTE (ID, CAIXA) VALUES (1, 'a'); COMMIT;"
         " INSERT INTO LOTE (ID, CAIXA) VALUES (1, 'b');"
         " EXCEPTION WHEN DUP_VAL_ON_INDEX THEN INSERT INTO LOTE (ID, CAIXA) VALUES (2, 'h'); END;",
         "ok 1:a 2:h"},
        {"BEGIN INSERT INTO LOTE (ID, CAIXA) VALUES (1, 'a'); RAISE NO_DATA_FOUND;"
         " EXCEPTION WHEN NO_DATA_FOUND THEN INSERT INTO LOTE (ID, CAIXA) VALUES (2, 'h'); COMMIT;"
         "   INSERT INTO LOTE (ID, CAIXA) VALUES (3, 'c'); RAISE; END;",
         "ORA-01403: no data found 1:a 2:h"},
        {"BEGIN INSERT INTO LOTE (ID, CAIXA) VALUES (1, 'a'); INSERT INTO LOTE (ID, CAIXA) VALUES "
         "(2, 'b'); FOR r IN (SELECT ID FROM LOTE ORDER BY ID) LOOP"
         "   BEGIN INSERT INTO LOTE (ID, CAIXA) VALUES (r.ID, 'dup');"
         "   EXCEPTION WHEN DUP_VAL_ON_INDEX THEN INSERT INTO LOTE (ID, CAIXA) VALUES (r.ID + 10, "
         "'h');"
         "   END; END LOOP; EXCEPTION WHEN OTHERS THEN NULL; END;",
         "ok 1:a 2:b 11:h 12:h"},
    };
    for (const auto& [block, oracle] : cases)
        EXPECT_EQ(outcome(block), oracle) << block;
}

TEST_F(PlsqlBlockTest, ForLoopRecordFieldsReachSqlAndRoutines) {
    run("INSERT INTO LOTE (ID, CAIXA, PESO) VALUES (1, 'A', 2)");
    run("INSERT INTO LOTE (ID, CAIXA, PESO) VALUES (2, 'B', 3)");
    run("INSERT INTO LOTE (ID, CAIXA, PESO) VALUES (3, 'C', 4)");
    run("DECLARE total NUMBER := 0; BEGIN\n"
        "  FOR r IN (SELECT ID, CAIXA caixa_lote FROM LOTE WHERE PESO > :minimo ORDER BY ID) LOOP\n"
        "    INSERT INTO LOG_PL (N, TEXTO) VALUES (r.id, r.caixa_lote);\n"
        "    total := r.id;\n"
        "    test_pl.pkg.guarda(r.caixa_lote, total);\n"
        "  END LOOP;\n"
        "END;",
        {Value(2)});
    StatementResult r = run("SELECT N, TEXTO FROM LOG_PL ORDER BY N");
    ASSERT_EQ(r.rows.size(), 2u);
    EXPECT_EQ(r.rows[1][1].asString(), "C");
    EXPECT_EQ(seenTexts(), (Texts{"B", "2", "C", "3"}));
}

TEST_F(PlsqlBlockTest, LoopsExitAndCount) {
    run("DECLARE i PLS_INTEGER := 0; BEGIN\n"
        "  LOOP\n"
        "    i := i + 1;\n"
        "    EXIT WHEN i >= 3;\n"
        "  END LOOP;\n"
        "  WHILE i < 5 LOOP i := i + 1; END LOOP;\n"
        "  FOR k IN REVERSE 1 .. 2 LOOP test_pl.pkg.guarda(k); END LOOP;\n"
        "  FOR k IN 1..10 LOOP EXIT WHEN k > 1; test_pl.pkg.guarda(k * 10); END LOOP;\n"
        "  test_pl.pkg.guarda(i);\n"
        "END;");
    EXPECT_EQ(seenTexts(), (Texts{"2", "1", "10", "5"}));
}

// Oracle rounds a FOR loop's bounds to PLS_INTEGERs and refuses bounds beyond
// that range before the loop runs.
TEST_F(PlsqlBlockTest, LoopBoundsAreRoundedPlsIntegers) {
    run("BEGIN\n"
        "  FOR k IN 1.5 .. 2.4 LOOP test_pl.pkg.guarda(k); END LOOP;\n"
        "  FOR k IN 2147483647 .. 2147483647 LOOP test_pl.pkg.guarda(k); END LOOP;\n"
        "END;");
    EXPECT_EQ(seenTexts(), (Texts{"2", "2147483647"}));
    for (const char* bounds : {"1 .. 1e19", "3e9 .. 1", "REVERSE -1 .. -3e9"}) {
        const std::string block =
            std::string("BEGIN FOR k IN ") + bounds + " LOOP test_pl.pkg.guarda(k); END LOOP; END;";
        EXPECT_STREQ(errorOf(block).what(), "ORA-01426: numeric overflow") << bounds;
    }
}

TEST_F(PlsqlBlockTest, FailingBlockLeavesNoneOfItsChanges) {
    DatabaseError e = errorOf(
        "BEGIN\n"
        "  INSERT INTO LOTE (ID) VALUES (1);\n"
        "  UPDATE LOG_PL SET N = 1;\n"
        "  INSERT INTO LOTE (ID) VALUES (1);\n"
        "END;");
    EXPECT_EQ(e.code(), 1);
    EXPECT_EQ(count("LOTE"), 0);
}

TEST_F(PlsqlBlockTest, CommitInsideABlockKeepsWhatCameBefore) {
    errorOf(
        "BEGIN\n"
        "  INSERT INTO LOTE (ID) VALUES (1);\n"
        "  COMMIT;\n"
        "  INSERT INTO LOTE (ID) VALUES (2);\n"
        "  raise_application_error(-20001, 'parou');\n"
        "END;");
    StatementResult r = run("SELECT ID FROM LOTE");
    ASSERT_EQ(r.rows.size(), 1u);
    EXPECT_EQ(r.rows[0][0].asInteger(), 1);

    run("BEGIN INSERT INTO LOTE (ID) VALUES (3); ROLLBACK WORK; END;");
    EXPECT_EQ(count("LOTE"), 1);
}

TEST_F(PlsqlBlockTest, RaisedErrorsCarryOracleTexts) {
    struct Case {
        const char* block;
        const char* message;
    };
    const Case cases[] = {
        {"BEGIN raise_application_error(-20123, 'Caixa ' || :c || ' inexistente'); END;",
         "ORA-20123: Caixa 9 inexistente"},
        {"BEGIN raise_application_error(-1, 'x'); END;",
         "ORA-21000: error number argument to raise_application_error of -1 is out of range"},
        {"BEGIN raise_application_error(-20e23, 'x'); END;", "ORA-01426: numeric overflow"},
        {"BEGIN raise_application_error(-2147483649, 'x'); END;", "ORA-01426: numeric overflow"},
        {"BEGIN raise_application_error(-2147483648, 'x'); END;",
         "ORA-21000: error number argument to raise_application_error of -2147483648 is out of "
         "range"},
        {"DECLARE e_meu EXCEPTION; BEGIN RAISE e_meu; END;",
         "ORA-06510: PL/SQL: unhandled user-defined exception"},
        {"BEGIN RAISE ZERO_DIVIDE; END;", "ORA-01476: divisor is equal to zero"},
        {"DECLARE v VARCHAR2(2); BEGIN v := :c || 'abc'; END;",
         "ORA-06502: PL/SQL: numeric or value error: character string buffer too small"},
        {"DECLARE v NUMBER(3); BEGIN v := 1000; END;",
         "ORA-06502: PL/SQL: numeric or value error: number precision too large"},
        {"DECLARE v NUMBER; BEGIN v := 'x' || :c; END;",
         "ORA-06502: PL/SQL: numeric or value error: character to number conversion error"},
        {"DECLARE v VARCHAR2(2); BEGIN SELECT 'abc' || :c INTO v FROM DUAL; END;",
         "ORA-06502: PL/SQL: numeric or value error: character string buffer too small"},
        {"DECLARE v NUMBER; BEGIN SELECT 'x' || :c INTO v FROM DUAL; END;",
         "ORA-06502: PL/SQL: numeric or value error: character to number conversion error"},
        {"DECLARE v NUMBER; BEGIN FOR r IN (SELECT 1 um FROM DUAL) LOOP v := r.dois; END LOOP; "
         "END;",
         "PLS-00302: component 'DOIS' must be declared"},
        {"BEGIN\n  INSERT INTO nada VALUES (:c);\nEND;",
         "ORA-06550: line 2, column 3:\nPL/SQL: ORA-00942: table or view does not exist"},
        {"DECLARE v NUMBER; BEGIN SELECT vorna_pcp.sq_nada.nextval INTO v FROM dual; END;",
         "ORA-06550: line 1, column 25:\nPL/SQL: ORA-02289: sequence does not exist"},
    };
    for (const Case& c : cases) {
        std::string message = errorOf(c.block, {Value("9")}).what();
        EXPECT_NE(message.find(c.message), std::string::npos) << c.block << "\n" << message;
    }
}

TEST_F(PlsqlBlockTest, UserExceptionsAreCaughtByNameOrOthers) {
    run("DECLARE e_um EXCEPTION; e_dois EXCEPTION; BEGIN\n"
        "  BEGIN RAISE e_dois; EXCEPTION WHEN e_um THEN test_pl.pkg.guarda(1); END;\n"
        "EXCEPTION\n"
        "  WHEN e_dois THEN test_pl.pkg.guarda(2);\n"
        "END;");
    run("DECLARE e EXCEPTION; BEGIN RAISE e; EXCEPTION WHEN OTHERS THEN\n"
        "  test_pl.pkg.guarda(SQLCODE, SQLERRM); END;");
    EXPECT_EQ(seenTexts(), (Texts{"2", "1", "User-Defined Exception"}));
}

TEST_F(PlsqlBlockTest, VariablesFollowTheirDeclaredTypes) {
    run("DECLARE\n"
        "  n NUMBER(6,2) := 1.005 * 2;\n"
        "  i INTEGER DEFAULT 2.5;\n"
        "  c CHAR(3) := 'a';\n"
        "  t VARCHAR2(10) := 12.5;\n"
        "  z LOTE.PESO%TYPE := :p;\n"
        "  u t%TYPE := '';\n"
        "  b BOOLEAN := u IS NULL;\n"
        "BEGIN\n"
        "  IF b THEN test_pl.pkg.guarda(n, i, c, t, z, u); END IF;\n"
        "  test_pl.pkg.guarda(test_pl.pkg.dobro(i));\n"
        "END;",
        {Value("x")});
    EXPECT_EQ(seenTexts(), (Texts{"2.01", "3", "a  ", "12.5", "x", "<null>", "6"}));
}

TEST_F(PlsqlBlockTest, ExpressionsAndConditionsGoThroughSql) {
    run("INSERT INTO LOTE (ID, CAIXA, PESO) VALUES (1, 'A', 2)");
    run("DECLARE v NUMBER; s VARCHAR2(20); ok BOOLEAN; BEGIN\n"
        "  v := nvl(:a, 10) + 1;\n"
        "  s := 'x' || v;\n"
        "  ok := v > 100;\n"
        "  IF v BETWEEN 10 AND 20 AND NOT ok AND EXISTS (SELECT 1 FROM LOTE WHERE ID = 1) THEN\n"
        "    test_pl.pkg.guarda(v, s);\n"
        "  ELSIF ok IS NULL THEN\n"
        "    test_pl.pkg.guarda(0);\n"
        "  END IF;\n"
        "  IF ok = FALSE THEN test_pl.pkg.guarda(SQL%ROWCOUNT); END IF;\n"
        "END;",
        {Value::null()});
    EXPECT_EQ(seenTexts(), (Texts{"11", "x11", "<null>"}));
}

// Blocks written the way the library writes them: statement lines joined with
// or without blanks, upper and lower case, schema-qualified tables and
// routines, "::=" assignments.
TEST_F(PlsqlBlockTest, RunsTheLibrarysBlockShapes) {
    run("CREATE TABLE INCONSISTENCIA_PL (N NUMBER)");
    run("CREATE TABLE REGISTRO_ABATE (CRACHA VARCHAR2(10), IMPRIMIU NUMBER, SEGUNDA_VIA NUMBER, "
        "USUARIO_SEGUNDA_VIA VARCHAR2(30))");
    run("INSERT INTO REGISTRO_ABATE (CRACHA, IMPRIMIU) VALUES ('12345', 1)");
    run("INSERT INTO REGISTRO_ABATE (CRACHA) VALUES ('12349')");

    run("BEGIN TEST_PL.PKG.GUARDA(:empresa); END;", {Value(3.0)});
    run(" begin \n   test_pl.set_nls; \n end; ");
    run("BEGIN  VORNA_FIS.PKG_TEST_PL.grava;END;");
    EXPECT_EQ(count("INCONSISTENCIA_PL"), 1);
    run("BEGIN  VORNA_FIS.PKG_TEST_PL.grava;  DELETE VORNA_FIS.INCONSISTENCIA_PL;END;");
    EXPECT_EQ(count("INCONSISTENCIA_PL"), 0);
    EXPECT_EQ(seenTexts(), (Texts{"3", "nls"}));

    const std::string secondCopy =
        "BEGIN \n"
        "   UPDATE VORNA_PEC.REGISTRO_ABATE        \n"
        "      SET SEGUNDA_VIA = 1,  \n"
        "          USUARIO_SEGUNDA_VIA = TRIM(USER)  \n"
        "    WHERE SUBSTR(CRACHA,1,4) = SUBSTR(:CRACHA,1,4)\n"
        "      AND NVL(IMPRIMIU,0) = 1; \n"
        "    IF SQL%NOTFOUND THEN \n"
        "       UPDATE VORNA_PEC.REGISTRO_ABATE \n"
        "          SET IMPRIMIU = 1 \n"
        "        WHERE SUBSTR(CRACHA,1,4) = SUBSTR(:CRACHA,1,4); \n"
        "    END IF; \n"
        "END; ";
    run(secondCopy, {Value("9999"), Value("9999")});
    run(secondCopy, {Value("1234x"), Value("1234x")});
    EXPECT_EQ(count("REGISTRO_ABATE WHERE SEGUNDA_VIA = 1"), 1);
    run("DELETE REGISTRO_ABATE WHERE SEGUNDA_VIA = 1");
    run(secondCopy, {Value("1234x"), Value("1234x")});
    EXPECT_EQ(count("REGISTRO_ABATE WHERE IMPRIMIU = 1"), 1);
    EXPECT_EQ(count("REGISTRO_ABATE WHERE SEGUNDA_VIA = 1"), 0);

    run("Begin     \n  commit; \nEnd;      ");
}

}  // namespace
