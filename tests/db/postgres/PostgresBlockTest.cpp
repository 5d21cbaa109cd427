/*
 * Runs PL/SQL-style blocks through the PostgreSQL-backed driver and checks that each one leaves
 * what Oracle leaves: "ok" or the error text, then the rows that stayed in vorna_pcp.bloco. The
 * fixture creates the table, the package-shaped routines and the package variables on the server
 * once per process, and it empties the table before each test. outcome runs a block, catches
 * DatabaseError and joins the message to rows(). expectOutcomes empties the table before every
 * case, so each case starts from nothing. The package-variable tests open a second connection to
 * show that values belong to the session that set them.
 */
#include <string>
#include <vector>

#include "../FailuresOutsideAStatement.h"
#include "PostgresTest.h"

namespace {

using db::Value;

// A block, its parameters and what Oracle leaves: "ok" or the error, then the
// rows of VORNA_PCP.BLOCO as id:texto.
struct BlockCase {
    const char* block;
    // Bound by position, one value per placeholder occurrence, so a name used twice takes two
    // entries.
    std::vector<Value> params;
    // Compared as a whole string, so an empty table still ends in "| " with a trailing space.
    const char* oracle;
};

}  // namespace

// Blocks on a table of their own, with a package of the plant's shape on the
// server: a procedure and two package variables, one of them private.
class PostgresBlocks : public PostgresTest {
protected:
    // A skipped base fixture means no server, so the method returns before touching any table.
    void SetUp() override {
        PostgresTest::SetUp();
        if (IsSkipped())
            return;
        // Must come before the DELETE, which needs the table to exist.
        createObjectsOnce();
        execute("DELETE FROM vorna_pcp.bloco");
    }

    // Only DatabaseError is turned into text; any other exception leaves the test. Rows are read
    // after the failure, so the text shows what the block left. For example, a block that fails
    // after its only insert gives "ORA-01403: no data found | ".
    std::string outcome(const std::string& block, const std::vector<Value>& params = {}) {
        std::string result = "ok";
        try {
            execute(block, params);
        } catch (const db::DatabaseError& error) {
            result = error.what();
        }
        return result + " | " + rows();
    }

    // Gives comma-joined id:texto in id order. A NULL texto shows as nothing after the colon
    // ("1:"), and an empty table gives "".
    std::string rows() {
        std::string out;
        for (const auto& row : execute("SELECT id, texto FROM vorna_pcp.bloco ORDER BY id").rows)
            out += (out.empty() ? "" : ",") + shown(row[0]) + ':' +
                   (row[1].isEmpty() ? "" : row[1].text());
        return out;
    }

    // Clears the table per case because earlier cases may commit rows. The block text is streamed
    // so that a failure names its case.
    void expectOutcomes(const std::vector<BlockCase>& cases) {
        for (const BlockCase& c : cases) {
            execute("DELETE FROM vorna_pcp.bloco");
            EXPECT_EQ(outcome(c.block, c.params), c.oracle) << c.block;
        }
    }

private:
    // The static flag is set only after runNative returns, so a creation that throws is tried
    // again by the next SetUp. Routines are named "pkg_bloco.member" inside schema vorna, which
    // gives each package member a routine of its own. falhar sets V_NOME before raising, which the
    // undo test relies on. Only V_SEGREDO carries true in the last column, and it is the variable
    // the routines test expects to be refused. bloco_filho and lote_texto supply the child-record
    // and conversion cases.
    static void createObjectsOnce() {
        static bool created = false;
        if (created)
            return;
        PostgresServer::instance().runNative(
            "CREATE TABLE vorna_pcp.bloco (id numeric(10) CONSTRAINT pk_bloco PRIMARY KEY,"
            " texto varchar(20), quantidade numeric);"
            "CREATE PROCEDURE vorna.\"pkg_bloco.registrar\"(p_id numeric, p_texto text)"
            " LANGUAGE sql AS $$ INSERT INTO vorna_pcp.bloco (id, texto) VALUES (p_id, p_texto) $$;"
            "CREATE FUNCTION vorna.\"pkg_bloco.dobro\"(n numeric) RETURNS numeric"
            " LANGUAGE sql AS $$ SELECT n * 2 $$;"
            "CREATE PROCEDURE vorna.\"pkg_bloco.falhar\"() LANGUAGE plpgsql AS $$ BEGIN"
            " PERFORM oracompat.set_package_variable('VORNA.PKG_BLOCO.V_NOME', 'na falha');"
            " RAISE EXCEPTION 'ORA-20005: falhou'; END $$;"
            "INSERT INTO oracompat.package_variable VALUES"
            " ('VORNA.PKG_BLOCO.V_CONTADOR', 'numeric', '0', false),"
            " ('VORNA.PKG_BLOCO.V_NOME', 'text', NULL, false),"
            " ('VORNA.PKG_BLOCO.V_SEGREDO', 'numeric', '1', true),"
            " ('VORNA.PKG_BLOCO.V_CANCELANDO', 'numeric', '0', false),"
            " ('VORNA.PKG_BLOCO.V_DATA', 'timestamp', NULL, false);"
            "CREATE TABLE vorna_pcp.bloco_filho (id numeric(10) CONSTRAINT fk_bloco_filho"
            " REFERENCES vorna_pcp.bloco);"
            "CREATE TABLE vorna_pcp.lote_texto (texto varchar(20), quantidade numeric(5,2));"
            "INSERT INTO vorna_pcp.lote_texto VALUES ('abc', 12.5);");
        created = true;
    }
};

TEST_F(PostgresBlocks, StatementsVariablesAndConditionsAsOracle) {
    expectOutcomes({
        {"BEGIN INSERT INTO vorna_pcp.bloco (id, texto) VALUES (:id, :texto); END;",
         {Value(1), Value("a")},
         "ok | 1:a"},
        {"BEGIN INSERT INTO vorna_pcp.bloco (id, texto) VALUES (:id, :texto); END;",
         {Value(1), Value::null()},
         "ok | 1:"},
        {"DECLARE v_n NUMBER; v_t VARCHAR2(10) := 'x' || :sufixo; BEGIN"
         " INSERT INTO vorna_pcp.bloco (id, texto) VALUES (1, v_t);"
         " SELECT COUNT(*) INTO v_n FROM vorna_pcp.bloco;"
         " IF v_n > 1 THEN NULL; ELSIF v_n = 1 THEN"
         "   INSERT INTO vorna_pcp.bloco (id, texto) VALUES (v_n + 1, 'one');"
         " ELSE INSERT INTO vorna_pcp.bloco (id, texto) VALUES (9, 'none'); END IF; END;",
         {Value("y")},
         "ok | 1:xy,2:one"},
        {"BEGIN INSERT INTO vorna_pcp.bloco (id, texto) VALUES (1, 'a');"
         " UPDATE vorna_pcp.bloco SET texto = 'b' WHERE id = 5;"
         " IF SQL%NOTFOUND THEN INSERT INTO vorna_pcp.bloco (id, texto) VALUES (5, 'new'); END IF;"
         " UPDATE vorna_pcp.bloco SET texto = texto || '+';"
         " INSERT INTO vorna_pcp.bloco (id, texto) VALUES (SQL%ROWCOUNT + 10, 'count'); END;",
         {},
         "ok | 1:a+,5:new+,12:count"},
        {"DECLARE id NUMBER := 3; BEGIN INSERT INTO vorna_pcp.bloco (id, texto) VALUES (1, 'a');"
         " DELETE FROM vorna_pcp.bloco WHERE id = 1; END;",
         {},
         "ok | "},
        {"BEGIN INSERT INTO vorna_pcp.bloco (id, texto) VALUES (1, 'a');"
         " INSERT INTO vorna_pcp.bloco (id, texto) VALUES (2, 'b');"
         " FOR r IN (SELECT id, texto t FROM vorna_pcp.bloco ORDER BY id) LOOP"
         "   INSERT INTO vorna_pcp.bloco (id, texto) VALUES (r.id + 10, r.t || '!');"
         " END LOOP; END;",
         {},
         "ok | 1:a,2:b,11:a!,12:b!"},
        {"DECLARE v NUMBER := 0; BEGIN FOR i IN REVERSE 1 .. 3 LOOP v := v * 10 + i; END LOOP;"
         " INSERT INTO vorna_pcp.bloco (id, texto) VALUES (v, 'loop'); END;",
         {},
         "ok | 321:loop"},
        {"BEGIN INSERT INTO vorna_pcp.bloco (id, texto) VALUES (1, '$ora$ $1 '' \\ ::'); END;",
         {},
         "ok | 1:$ora$ $1 ' \\ ::"},
    });
}

// The .c_str() pointers come from temporaries that live until the end of the full expression,
// which is after expectOutcomes returns. An error that reaches the caller undoes the whole block,
// so those cases end in "| ". NUMBER(2) takes 12.5 as 13. In the NUMBER(6,2) case, 1.005 * 2 is
// 2.01, INTEGER takes 2.5 as 3, and VARCHAR2 takes 0.5 as '.5'. A handler for NO_DATA_FOUND does
// not catch TOO_MANY_ROWS.
TEST_F(PostgresBlocks, ErrorsAndHandlersAsOracle) {
    const std::string insertOne = "INSERT INTO vorna_pcp.bloco (id, texto) VALUES (1, 'a');";
    expectOutcomes({
        {("DECLARE v VARCHAR2(20); BEGIN " + insertOne +
          " SELECT texto INTO v FROM vorna_pcp.bloco WHERE id = 2; END;")
             .c_str(),
         {},
         "ORA-01403: no data found | "},
        {("DECLARE v VARCHAR2(20); BEGIN " + insertOne +
          " INSERT INTO vorna_pcp.bloco (id, texto) VALUES (2, 'b');"
          " SELECT texto INTO v FROM vorna_pcp.bloco; END;")
             .c_str(),
         {},
         "ORA-01422: exact fetch returns more than requested number of rows | "},
        {"DECLARE v VARCHAR2(20); BEGIN SELECT texto INTO v FROM vorna_pcp.bloco WHERE id = 2;"
         " EXCEPTION WHEN NO_DATA_FOUND THEN"
         "   INSERT INTO vorna_pcp.bloco (id, texto) VALUES (9, 'none'); END;",
         {},
         "ok | 9:none"},
        {("BEGIN " + insertOne + " BEGIN " + insertOne +
          " EXCEPTION WHEN DUP_VAL_ON_INDEX THEN"
          "   UPDATE vorna_pcp.bloco SET texto = 'dup' WHERE id = 1; END; END;")
             .c_str(),
         {},
         "ok | 1:dup"},
        {("BEGIN " + insertOne + " " + insertOne +
          " EXCEPTION WHEN OTHERS THEN"
          "   INSERT INTO vorna_pcp.bloco (id, texto) VALUES (7, 'x'); RAISE; END;")
             .c_str(),
         {},
         "ORA-00001: unique constraint (VORNA_PCP.PK_BLOCO) violated | "},
        {("BEGIN " + insertOne +
          " RAISE_APPLICATION_ERROR(-20001, 'Lote ' || :lote || ' bloqueado'); END;")
             .c_str(),
         {Value(12)},
         "ORA-20001: Lote 12 bloqueado | "},
        {"BEGIN RAISE_APPLICATION_ERROR(-1, 'x'); END;",
         {},
         "ORA-21000: error number argument to raise_application_error of -1 is out of range | "},
        {"DECLARE e_lote EXCEPTION; BEGIN RAISE e_lote; END;",
         {},
         "ORA-06510: PL/SQL: unhandled user-defined exception | "},
        {"DECLARE e_lote EXCEPTION; BEGIN RAISE e_lote; EXCEPTION WHEN e_lote THEN"
         " INSERT INTO vorna_pcp.bloco (id, texto) VALUES (5, 'e'); END;",
         {},
         "ok | 5:e"},
        {"BEGIN RAISE TOO_MANY_ROWS; EXCEPTION WHEN NO_DATA_FOUND THEN NULL; END;",
         {},
         "ORA-01422: exact fetch returns more than requested number of rows | "},
        {"BEGIN INSERT INTO vorna_pcp.bloco (id, texto) VALUES (1, 'texto longo demais para 20'); "
         "END;",
         {},
         "ORA-12899: value too large for column | "},
        {"DECLARE v VARCHAR2(2); BEGIN v := :c || 'abc'; END;",
         {Value("9")},
         "ORA-06502: PL/SQL: numeric or value error: character string buffer too small | "},
        {"DECLARE v VARCHAR2(2) := 'abc'; BEGIN NULL; END;",
         {},
         "ORA-06502: PL/SQL: numeric or value error: character string buffer too small | "},
        {"DECLARE v VARCHAR2(2); BEGIN SELECT texto INTO v FROM vorna_pcp.lote_texto; END;",
         {},
         "ORA-06502: PL/SQL: numeric or value error: character string buffer too small | "},
        {"DECLARE v NUMBER; BEGIN SELECT texto INTO v FROM vorna_pcp.lote_texto; END;",
         {},
         "ORA-06502: PL/SQL: numeric or value error: character to number conversion error | "},
        {"DECLARE v NUMBER(2); t VARCHAR2(5); BEGIN SELECT quantidade, 'ab' INTO v, t"
         " FROM vorna_pcp.lote_texto; INSERT INTO vorna_pcp.bloco (id, texto) VALUES (v, t); END;",
         {},
         "ok | 13:ab"},
        {"DECLARE v NUMBER(3); BEGIN v := 1000; END;",
         {},
         "ORA-06502: PL/SQL: numeric or value error: number precision too large | "},
        {"DECLARE v NUMBER; BEGIN v := 'x' || :c; END;",
         {Value("9")},
         "ORA-06502: PL/SQL: numeric or value error: character to number conversion error | "},
        {"DECLARE v VARCHAR2(2); BEGIN v := 'abc'; EXCEPTION WHEN VALUE_ERROR THEN"
         " INSERT INTO vorna_pcp.bloco (id, texto) VALUES (1, 'value'); END;",
         {},
         "ok | 1:value"},
        {"DECLARE n NUMBER(6,2) := 1.005 * 2; i INTEGER := 2.5; t VARCHAR2(4) := 0.5;"
         " BEGIN INSERT INTO vorna_pcp.bloco (id, texto, quantidade) VALUES (i, t, n); END;",
         {},
         "ok | 3:.5"},
        {"BEGIN INSERT INTO vorna_pcp.caixa (numero, lote) VALUES (31, 99); END;",
         {},
         "ORA-02291: integrity constraint (VORNA_PCP.FK_CAIXA_LOTE) violated - parent key not "
         "found | "},
        {"BEGIN DELETE FROM vorna_pcp.lote WHERE codigo = 1; END;",
         {},
         "ORA-02292: integrity constraint (VORNA_PCP.FK_CAIXA_LOTE) violated - child record "
         "found | "},
    });
}

// Oracle names what a block's statement lacks: a sequence as such, a column
// by its name (Oracle reports both as the block is compiled, each line's
// error holding these texts).
TEST_F(PostgresBlocks, NamesWhatABlocksStatementLacks) {
    // Matched by containment, not equality, because the expected text sits inside a longer error.
    // gtest evaluates the streamed second outcome call only when the check fails, and it then runs
    // the block again to print its full outcome.
    const std::pair<const char*, const char*> cases[] = {
        {"DECLARE v NUMBER; BEGIN SELECT vorna_pcp.sq_nada.nextval INTO v FROM dual; END;",
         "ORA-02289: sequence does not exist"},
        {"DECLARE v NUMBER; BEGIN SELECT vorna_pcp.bloco.nextval INTO v FROM dual; END;",
         "ORA-02289: sequence does not exist"},
        {"BEGIN UPDATE vorna_pcp.bloco b SET texto = 'x' WHERE b.nada = 1; END;",
         "ORA-00904: \"B\".\"NADA\": invalid identifier"},
        {"BEGIN INSERT INTO vorna_pcp.bloco (id, \"Situação\") VALUES (1, 'x'); END;",
         "ORA-00904: \"Situação\": invalid identifier"},
    };
    for (const auto& [block, oracle] : cases)
        EXPECT_NE(outcome(block).find(oracle), std::string::npos) << block << '\n'
                                                                  << outcome(block);
}

// A handler takes over from the statement that failed, which alone is
// undone: the work before it, in the block, its loops and inner blocks, stays.
TEST_F(PostgresBlocks, AHandlerUndoesOnlyTheStatementThatFailed) {
    // Each statement ends in a space so that the pieces join into one block.
    const auto insert = [](int id, const char* text) {
        return "INSERT INTO vorna_pcp.bloco (id, texto) VALUES (" + std::to_string(id) + ", '" +
               text + "'); ";
    };
    // Second case: the loop's three rows stay when the duplicate insert of 2 fails. Third case:
    // the inner handler does not match, so the outer one runs; inner row 2:b stays and 4:x never
    // runs. Last case: nothing is handled, so even 1:a goes.
    const std::string blocks[] = {
        "BEGIN " + insert(1, "a") + insert(1, "b") + "EXCEPTION WHEN DUP_VAL_ON_INDEX THEN " +
            insert(2, "h") + "END;",
        "BEGIN FOR i IN 1..3 LOOP INSERT INTO vorna_pcp.bloco (id, texto) VALUES (i, 'l');"
        " END LOOP; " +
            insert(2, "x") + "EXCEPTION WHEN OTHERS THEN NULL; END;",
        "BEGIN " + insert(1, "a") + "BEGIN " + insert(2, "b") +
            "RAISE NO_DATA_FOUND; EXCEPTION WHEN TOO_MANY_ROWS THEN NULL; END; " + insert(4, "x") +
            "EXCEPTION WHEN NO_DATA_FOUND THEN " + insert(3, "c") + "END;",
        "BEGIN " + insert(1, "a") + "BEGIN " + insert(2, "b") +
            "RAISE NO_DATA_FOUND; EXCEPTION WHEN NO_DATA_FOUND THEN " + insert(3, "c") +
            "RAISE; END; EXCEPTION WHEN OTHERS THEN " + insert(4, "d") + "END;",
        "BEGIN " + insert(1, "a") +
            "RAISE NO_DATA_FOUND; EXCEPTION WHEN TOO_MANY_ROWS THEN NULL; END;",
    };
    const char* oracle[] = {
        "ok | 1:a,2:h",
        "ok | 1:l,2:l,3:l",
        "ok | 1:a,2:b,3:c",
        "ok | 1:a,2:b,3:c,4:d",
        "ORA-01403: no data found | ",
    };
    // blocks and oracle are paired by index and have the same length.
    for (size_t i = 0; i < std::size(blocks); ++i) {
        execute("DELETE FROM vorna_pcp.bloco");
        EXPECT_EQ(outcome(blocks[i]), oracle[i]) << blocks[i];
    }
}

// What fails outside a statement (a condition, a loop's query or bounds, an
// inner block's declaration) is handled as a failed statement is: the block's
// earlier work stays. A handled block's own declaration fails to its caller.
TEST_F(PostgresBlocks, WhatFailsOutsideAStatementKeepsTheBlocksEarlierWork) {
    // The handler inserts 2:h only on ZERO_DIVIDE, so every generated part must end in an error
    // that this handler takes for the expected "1:a,2:h" to hold.
    const std::string before = "BEGIN INSERT INTO vorna_pcp.bloco (id, texto) VALUES (1, 'a'); ";
    const std::string handler =
        "EXCEPTION WHEN ZERO_DIVIDE THEN"
        " INSERT INTO vorna_pcp.bloco (id, texto) VALUES (2, 'h'); END;";
    for (const std::string& part :
         failuresOutsideAStatement("INSERT INTO vorna_pcp.bloco (id, texto) VALUES ")) {
        execute("DELETE FROM vorna_pcp.bloco");
        EXPECT_EQ(outcome(before + part + handler), "ok | 1:a,2:h") << part;
    }
    // First case: a block's own declaration failing skips its own handler, so ORA-01476 reaches
    // the caller. Second case: 11 and 12 stay although the raise comes during the loop's second
    // pass. Third case: each duplicate is handled inside the loop, giving 11:h and 12:h.
    expectOutcomes({
        {"DECLARE v NUMBER := 1 / 0; BEGIN NULL; EXCEPTION WHEN OTHERS THEN"
         " INSERT INTO vorna_pcp.bloco (id, texto) VALUES (3, 'own'); END;",
         {},
         "ORA-01476: divisor is equal to zero | "},
        {"BEGIN INSERT INTO vorna_pcp.bloco (id, texto) VALUES (1, 'a');"
         " INSERT INTO vorna_pcp.bloco (id, texto) VALUES (2, 'b');"
         " FOR r IN (SELECT id FROM vorna_pcp.bloco ORDER BY id) LOOP"
         "   INSERT INTO vorna_pcp.bloco (id, texto) VALUES (r.id + 10, 'l');"
         "   IF r.id = 2 THEN RAISE NO_DATA_FOUND; END IF;"
         " END LOOP;"
         " EXCEPTION WHEN NO_DATA_FOUND THEN"
         "   INSERT INTO vorna_pcp.bloco (id, texto) VALUES (3, 'h'); END;",
         {},
         "ok | 1:a,2:b,3:h,11:l,12:l"},
        {"BEGIN INSERT INTO vorna_pcp.bloco (id, texto) VALUES (1, 'a');"
         " INSERT INTO vorna_pcp.bloco (id, texto) VALUES (2, 'b');"
         " FOR r IN (SELECT id FROM vorna_pcp.bloco ORDER BY id) LOOP"
         "   BEGIN INSERT INTO vorna_pcp.bloco (id, texto) VALUES (r.id, 'dup');"
         "   EXCEPTION WHEN DUP_VAL_ON_INDEX THEN"
         "     INSERT INTO vorna_pcp.bloco (id, texto) VALUES (r.id + 10, 'h'); END;"
         " END LOOP;"
         " EXCEPTION WHEN OTHERS THEN NULL; END;",
         {},
         "ok | 1:a,2:b,11:h,12:h"},
    });
}

TEST_F(PostgresBlocks, CommitAndRollbackInsideABlockAsOracle) {
    // Rows committed before an unhandled error stay ("1:a"). ROLLBACK drops earlier work, but
    // later inserts stay. The CRLF, mixed-case block checks that layout is tolerated. A COMMIT in
    // a handler keeps 2:h, while the RAISE after it undoes only 3:c.
    expectOutcomes({
        {"BEGIN INSERT INTO vorna_pcp.bloco (id, texto) VALUES (1, 'a'); COMMIT;"
         " INSERT INTO vorna_pcp.bloco (id, texto) VALUES (2, 'b'); RAISE NO_DATA_FOUND; END;",
         {},
         "ORA-01403: no data found | 1:a"},
        {"BEGIN INSERT INTO vorna_pcp.bloco (id, texto) VALUES (1, 'a'); ROLLBACK;"
         " INSERT INTO vorna_pcp.bloco (id, texto) VALUES (2, 'b'); END;",
         {},
         "ok | 2:b"},
        {"Begin     \r\n  commit; \r\nEnd;      \r\n", {}, "ok | "},
        {"BEGIN INSERT INTO vorna_pcp.bloco (id, texto) VALUES (1, 'a'); COMMIT;"
         " INSERT INTO vorna_pcp.bloco (id, texto) VALUES (1, 'b');"
         " EXCEPTION WHEN DUP_VAL_ON_INDEX THEN"
         "   INSERT INTO vorna_pcp.bloco (id, texto) VALUES (2, 'h'); END;",
         {},
         "ok | 1:a,2:h"},
        {"BEGIN INSERT INTO vorna_pcp.bloco (id, texto) VALUES (1, 'a');"
         " BEGIN COMMIT; INSERT INTO vorna_pcp.bloco (id, texto) VALUES (2, 'b');"
         " RAISE NO_DATA_FOUND; EXCEPTION WHEN TOO_MANY_ROWS THEN NULL; END;"
         " EXCEPTION WHEN DUP_VAL_ON_INDEX THEN NULL; END;",
         {},
         "ORA-01403: no data found | 1:a"},
        {"BEGIN INSERT INTO vorna_pcp.bloco (id, texto) VALUES (1, 'a'); ROLLBACK;"
         " INSERT INTO vorna_pcp.bloco (id, texto) VALUES (2, 'b');"
         " EXCEPTION WHEN OTHERS THEN NULL; END;",
         {},
         "ok | 2:b"},
        {"BEGIN INSERT INTO vorna_pcp.bloco (id, texto) VALUES (1, 'a'); RAISE NO_DATA_FOUND;"
         " EXCEPTION WHEN NO_DATA_FOUND THEN"
         "   INSERT INTO vorna_pcp.bloco (id, texto) VALUES (2, 'h'); COMMIT;"
         "   INSERT INTO vorna_pcp.bloco (id, texto) VALUES (3, 'c'); RAISE; END;",
         {},
         "ORA-01403: no data found | 1:a,2:h"},
    });
}

// Where the server cannot end the transaction (its cursor or subtransaction
// would go with it), the block is refused before it runs, never failing into
// a handler that would swallow the refusal.
TEST_F(PostgresBlocks, RefusesACommitTheServerCannotRun) {
    // Both blocks insert or raise before the COMMIT, yet they leave no rows, because the refusal
    // comes before anything runs.
    const std::string refused = "ORA-03001: unimplemented feature: COMMIT in ";
    expectOutcomes({
        {"BEGIN INSERT INTO vorna_pcp.bloco (id, texto) VALUES (1, 'a');"
         " FOR r IN (SELECT 1 x FROM dual) LOOP COMMIT; END LOOP;"
         " EXCEPTION WHEN OTHERS THEN NULL; END;",
         {},
         (refused + "a query loop of a block with handlers on PostgreSQL | ").c_str()},
        {"BEGIN BEGIN RAISE NO_DATA_FOUND; EXCEPTION WHEN NO_DATA_FOUND THEN COMMIT; END;"
         " EXCEPTION WHEN OTHERS THEN NULL; END;",
         {},
         (refused + "a handler of a block inside another block with handlers on PostgreSQL | ")
             .c_str()},
    });
}

// The SUBSTR keeps only 'dia', so the result does not depend on the current year. dobro doubles:
// 21 gives 42 and 5 gives 10 + 1 = 11. The PLS-00302 column is 23 because the name starts after
// "BEGIN " (column 7) plus "vorna." and "pkg_bloco." (16 more characters).
TEST_F(PostgresBlocks, RoutinesAndPackageVariablesAsOracle) {
    expectOutcomes({
        {"BEGIN vorna.pkg_bloco.registrar(:id, 'proc'); END;", {Value(4)}, "ok | 4:proc"},
        {"BEGIN vorna.pkg_bloco.registrar(:id, SUBSTR('dia ' || TO_CHAR(SYSDATE, 'YYYY'), 1, 3));"
         " END;",
         {Value(9)},
         "ok | 9:dia"},
        {"BEGIN INSERT INTO vorna_pcp.bloco (id, texto) VALUES (VORNA.PKG_BLOCO.DOBRO(21), 'f'); "
         "END;",
         {},
         "ok | 42:f"},
        {"DECLARE v NUMBER; BEGIN v := vorna.pkg_bloco.dobro(:n) + 1;"
         " INSERT INTO vorna_pcp.bloco (id, texto) VALUES (v, 'g'); END;",
         {Value(5)},
         "ok | 11:g"},
        {"BEGIN vorna.pkg_bloco.nada; END;",
         {},
         "ORA-06550: line 1, column 7:\nPLS-00201: identifier 'VORNA.PKG_BLOCO.NADA' must be "
         "declared | "},
        {"BEGIN vorna.pkg_bloco.v_segredo := 2; END;",
         {},
         "ORA-06550: line 1, column 23:\nPLS-00302: component 'V_SEGREDO' must be declared | "},
    });
    // Package variables keep their values for the session, and only for it.
    execute(
        "BEGIN vorna.pkg_bloco.v_contador := vorna.pkg_bloco.v_contador + :n;"
        " vorna.pkg_bloco.v_nome := 'lote'; END;",
        {Value(5)});
    // v_contador starts at '0' and goes to 0 + 5 + 1 = 6, so the copy below shows "6:lote".
    execute("BEGIN vorna.pkg_bloco.v_contador := vorna.pkg_bloco.v_contador + 1; END;");
    const char* copy =
        "BEGIN INSERT INTO vorna_pcp.bloco (id, texto)"
        " VALUES (vorna.pkg_bloco.v_contador, vorna.pkg_bloco.v_nome); END;";
    EXPECT_EQ(outcome(copy), "ok | 6:lote");
    // A fresh session sees the initial values 0 and NULL, hence "0:".
    auto other = db::Engine::global().openConnection("ORACLE", params());
    execute("DELETE FROM vorna_pcp.bloco");
    other->driver().execute(copy, {});
    EXPECT_EQ(rows(), "0:");
}

// Oracle keeps a package variable's last value through whatever undoes the
// work of its call: the call's failure, a handled error (in the block, or in
// the routine it calls), a rollback. Each
// case assigns a text of its own, with a number and a date that only an exact
// round trip keeps equal, then undoes.
TEST_F(PostgresBlocks, PackageVariablesOutliveWhatUndoesTheirCall) {
    // The 20-digit number with 9 decimals and the time two seconds before midnight only compare
    // equal after an exact round trip. Both are shifted by :n days or units so that each case
    // differs.
    const std::string assign =
        "vorna.pkg_bloco.v_nome := :texto;"
        " vorna.pkg_bloco.v_contador := 12345678901234567890.123456789 + :n;"
        " vorna.pkg_bloco.v_data := TO_DATE('31/12/2026 23:59:58', 'DD/MM/YYYY HH24:MI:SS') + :n;";
    // Inserts only when both values survived. Its three placeholders all take n, which also serves
    // as the row id.
    const char* kept =
        "BEGIN IF vorna.pkg_bloco.v_contador = 12345678901234567890.123456789 + :n"
        " AND vorna.pkg_bloco.v_data = TO_DATE('31/12/2026 23:59:58', 'DD/MM/YYYY HH24:MI:SS') + :n"
        " THEN INSERT INTO vorna_pcp.bloco (id, texto) VALUES (:n, vorna.pkg_bloco.v_nome);"
        " END IF; END;";
    struct UndoCase {
        std::string block;
        Value text;
        const char* error;
        const char* oracle;
    };
    // The second case's text holds a quote, a newline, non-ASCII letters and $1 to test the round
    // trip. In the fourth case the expected text is falhar's own assignment, so a value set inside
    // the failing routine also survives. In the last case a NULL text shows as "5:".
    const std::vector<UndoCase> cases = {
        {"BEGIN " + assign + " RAISE NO_DATA_FOUND; END;", Value("n"), "ORA-01403: no data found",
         "1:n"},
        {"BEGIN " + assign +
             " vorna.pkg_bloco.registrar(1, 'a'); vorna.pkg_bloco.registrar(1, 'b');"
             " END;",
         Value("v'OPV01\n; ção $1"), "ORA-00001", "2:v'OPV01\n; ção $1"},
        {"BEGIN BEGIN " + assign +
             " RAISE NO_DATA_FOUND; EXCEPTION WHEN NO_DATA_FOUND THEN NULL;"
             " END; END;",
         Value("tratado"), "ok", "3:tratado"},
        {"BEGIN " + assign + " vorna.pkg_bloco.falhar; EXCEPTION WHEN OTHERS THEN NULL; END;",
         Value("antes"), "ok", "4:na falha"},
        {"BEGIN " + assign + " ROLLBACK; END;", Value::null(), "ok", "5:"},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const UndoCase& c = cases[i];
        // n runs 1 to 5, which gives each case its own id and its own shifted values.
        const Value n(static_cast<int64_t>(i + 1));
        execute("DELETE FROM vorna_pcp.bloco");
        EXPECT_NE(outcome(c.block, {c.text, n, n}).find(c.error), std::string::npos) << c.block;
        execute("DELETE FROM vorna_pcp.bloco");
        EXPECT_EQ(outcome(kept, {n, n, n}), std::string("ok | ") + c.oracle) << c.block;
    }
    auto other = db::Engine::global().openConnection("ORACLE", params());
    execute("DELETE FROM vorna_pcp.bloco");
    // The other session's variables hold their initial values, so the IF fails and nothing is
    // inserted.
    other->driver().execute(kept, {Value(5), Value(5), Value(5)});
    EXPECT_EQ(rows(), "");
}

// The library's own shapes: update or insert on SQL%NOTFOUND, and a flag the
// server's triggers read, set back whether the delete fails or not.
TEST_F(PostgresBlocks, TheLibrarysBlocksAsOracle) {
    // Binds go by position, as :quantidade, :id, :quantidade, :id. The first run finds no row and
    // inserts 2. The second run updates to 2 + 3 = 5.
    const char* updateOrInsert =
        "begin /*PRG #8214*/\n"
        "  update vorna_pcp.bloco\n"
        "     set quantidade = quantidade + :quantidade\n"
        "   where id = :id;\n"
        "  if sql%notfound then\n"
        "    insert into vorna_pcp.bloco\n"
        "      (quantidade, id, texto)\n"
        "    values\n"
        "      (:quantidade, :id, 'novo');\n"
        "  end if;\n"
        "end;";
    execute(updateOrInsert, {Value(2), Value(1), Value(2), Value(1)});
    execute(updateOrInsert, {Value(3), Value(1), Value(3), Value(1)});
    EXPECT_EQ(answer("SELECT quantidade FROM vorna_pcp.bloco WHERE id = 1"), "5");

    // Sets the flag and the reason, then resets the flag whether or not the delete fails,
    // re-raising any error.
    const char* deleteFlagged =
        "begin /*PRG #8214*/\n"
        "  vorna.pkg_bloco.v_cancelando := 1;\n"
        "  vorna.pkg_bloco.v_nome := :motivo;\n"
        "  begin\n"
        "    delete vorna_pcp.bloco\n"
        "    where id = :id ;\n"
        "    vorna.pkg_bloco.v_cancelando := 0;\n"
        "  exception when others then\n"
        "    vorna.pkg_bloco.v_cancelando := 0;\n"
        "    raise;\n"
        "  end;\n"
        "end;";
    execute("INSERT INTO vorna_pcp.bloco_filho (id) VALUES (1)");
    // The child row makes the delete fail. The raise reaches the caller and the whole block is
    // undone, so row 1:novo stays.
    EXPECT_EQ(outcome(deleteFlagged, {Value("falhou"), Value(1)}),
              "ORA-02292: integrity constraint (VORNA_PCP.FK_BLOCO_FILHO) violated - child record "
              "found | 1:novo");
    execute("DELETE FROM vorna_pcp.bloco_filho");
    // Without the child the delete succeeds and the table is empty.
    EXPECT_EQ(outcome(deleteFlagged, {Value("impresso"), Value(1)}), "ok | ");
    execute(
        "BEGIN INSERT INTO vorna_pcp.bloco (id, texto)"
        " VALUES (vorna.pkg_bloco.v_cancelando, vorna.pkg_bloco.v_nome); END;");
    // Shows the flag reset to 0 and v_nome holding the last call's reason, not the failed call's
    // 'falhou'.
    EXPECT_EQ(rows(), "0:impresso");
}

// PL/SQL takes a text literal of up to 32,767 bytes in an expression or a
// condition; the block's SQL statements keep SQL's 4000.
TEST_F(PostgresBlocks, TextLiteralsTakePlsqlsLimitInExpressionsAndSqlsInStatements) {
    // literal(n) is n 'x' characters in quotes.
    const auto literal = [](size_t bytes) { return "'" + std::string(bytes, 'x') + "'"; };
    const std::string declare = "DECLARE v VARCHAR2(32767); BEGIN v := ";
    const std::string record =
        "; INSERT INTO vorna_pcp.bloco (id, texto) VALUES (LENGTH(v), 'len'); END;";
    // Column 46 is where the oversized literal starts: "DECLARE v VARCHAR2(32767); BEGIN v := 'y'
    // || " is 45 characters long. The 4001-byte literal sits in an INSERT, so it gets SQL's
    // ORA-01704 at the statement, in column 7.
    const std::pair<std::string, std::string> cases[] = {
        {declare + literal(5000) + " || 'y'" + record, "ok | 5001:len"},
        {"BEGIN IF LENGTH(" + literal(32767) +
             ") = 32767 THEN INSERT INTO vorna_pcp.bloco (id, texto) VALUES (1, 'if'); END IF; "
             "END;",
         "ok | 1:if"},
        {declare + "'y' || " + literal(32768) + record,
         "ORA-06550: line 1, column 46:\nPLS-00172: string literal too long | "},
        {"BEGIN INSERT INTO vorna_pcp.bloco (id, texto) VALUES (LENGTH(" + literal(4001) +
             "), 'len'); END;",
         "ORA-06550: line 1, column 7:\nPL/SQL: ORA-01704: string literal too long\n"
         "ORA-06550: line 1, column 7:\nPL/SQL: SQL Statement ignored | "},
    };
    for (const auto& [block, oracle] : cases) {
        execute("DELETE FROM vorna_pcp.bloco");
        // Only the first 60 characters are printed, since the blocks hold literals of thousands of
        // bytes.
        EXPECT_EQ(outcome(block), oracle) << block.substr(0, 60);
    }
}
