#include "PostgresServer.h"
#include "PostgresTest.h"

namespace {

using PostgresErrors = PostgresTest;

// What Oracle reports for each failure; each statement fails and changes nothing.
TEST_F(PostgresErrors, ReportsOraclesCodesAndTexts) {
    struct Case {
        const char* sql;
        const char* oracle;
    };
    const Case cases[] = {
        {"INSERT INTO vorna_pcp.lote (codigo, descricao) VALUES (1, 'dup')",
         "ORA-00001: unique constraint (VORNA_PCP.PK_LOTE) violated"},
        {"SELECT * FROM vorna_pcp.nada", "ORA-00942: table or view does not exist"},
        {"SELECT peso2 FROM vorna_pcp.lote", "ORA-00904: \"PESO2\": invalid identifier"},
        {"SELECT l.peso2 FROM vorna_pcp.lote l", "ORA-00904: \"L\".\"PESO2\": invalid identifier"},
        {"SELECT l.\"Peso\" FROM vorna_pcp.lote l",
         "ORA-00904: \"L\".\"Peso\": invalid identifier"},
        {"SELECT 'ção' || \"Situação\" FROM vorna_pcp.lote",
         "ORA-00904: \"Situação\": invalid identifier"},
        {"SELECT vorna_pcp.lote.NEXTVAL FROM dual", "ORA-02289: sequence does not exist"},
        {"INSERT INTO vorna_pcp.lote (codigo, nada) VALUES (5, 1)",
         "ORA-00904: \"NADA\": invalid identifier"},
        {"INSERT INTO vorna_pcp.lote (codigo) VALUES (3)",
         "ORA-01400: cannot insert NULL into (\"VORNA_PCP\".\"LOTE\".\"DESCRICAO\")"},
        {"INSERT INTO vorna_pcp.lote (codigo, descricao) VALUES (3, '')",
         "ORA-01400: cannot insert NULL into (\"VORNA_PCP\".\"LOTE\".\"DESCRICAO\")"},
        {"UPDATE vorna_pcp.lote SET descricao = '' WHERE codigo = 1",
         "ORA-01407: cannot update (\"VORNA_PCP\".\"LOTE\".\"DESCRICAO\") to NULL"},
        {"INSERT INTO vorna_pcp.caixa (numero, lote) VALUES (30, 99)",
         "ORA-02291: integrity constraint (VORNA_PCP.FK_CAIXA_LOTE) violated - parent key not "
         "found"},
        {"DELETE vorna_pcp.lote WHERE codigo = 1",
         "ORA-02292: integrity constraint (VORNA_PCP.FK_CAIXA_LOTE) violated - child record "
         "found"},
        {"UPDATE vorna_pcp.lote SET codigo = 5 WHERE codigo = 1",
         "ORA-02292: integrity constraint (VORNA_PCP.FK_CAIXA_LOTE) violated - child record "
         "found"},
        {"SELECT (SELECT codigo FROM vorna_pcp.lote) FROM dual",
         "ORA-01427: single-row subquery returns more than one row"},
        {"UPDATE vorna_pcp.lote SET peso = peso / 0", "ORA-01476: divisor is equal to zero"},
        {"SELECT codigo FROM vorna_pcp.lote;", "ORA-00911: invalid character"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(failure(c.sql), c.oracle) << c.sql;
    EXPECT_EQ(answer("SELECT COUNT(*) FROM vorna_pcp.lote WHERE descricao IS NOT NULL"), "2");
}

// The server's text can hold neither; a value is never stored cut short at a NUL.
TEST_F(PostgresErrors, RefusesTextTheServerCannotHold) {
    using namespace std::string_literals;
    const std::string nul = "ORA-00911: invalid character (NUL)";
    const std::string notUtf8 = "ORA-29275: partial multibyte character";
    const std::string insert = "INSERT INTO vorna_pcp.lote (codigo, descricao) VALUES (7, ";
    EXPECT_EQ(failure(insert + "'a\0b')"s), nul);
    EXPECT_EQ(failure(insert + ":1)", {db::Value("a\0b"s)}), nul);
    EXPECT_EQ(failure("BEGIN " + insert + "'a\0b'); END;"s), nul);
    EXPECT_EQ(failure(insert + "'a\xff')"), notUtf8);
    EXPECT_EQ(failure(insert + ":1)", {db::Value("a\xff"s)}), notUtf8);
    EXPECT_EQ(answer("SELECT COUNT(*) FROM vorna_pcp.lote WHERE codigo = 7"), "0");
}

// The server is named, the password never.
TEST(PostgresConnectionErrors, NameTheServerNeverThePassword) {
    PostgresServer& server = PostgresServer::instance();
    if (!server.unavailable().empty())
        GTEST_SKIP() << "no PostgreSQL server: " << server.unavailable();
    const std::string wrongPassword = "Wr0ng-S3cret";
    const std::string closedServer = "postgresql://127.0.0.1:1/plant";
    struct Case {
        std::string server;
        std::string password;
        int code;
    };
    const Case cases[] = {
        {server.serverName(), wrongPassword, 1017},
        {closedServer, wrongPassword, 12541},
        {server.serverName() + "?sslmode=disable", wrongPassword, 12162},
    };
    for (const Case& c : cases) {
        try {
            db::Engine::global().openConnection(
                "ORACLE",
                {{"SERVER NAME", c.server}, {"USER NAME", "VORNA"}, {"PASSWORD", c.password}});
            ADD_FAILURE() << c.server << " connected";
        } catch (const db::DatabaseError& error) {
            const std::string text = error.what();
            EXPECT_EQ(error.code(), c.code) << text;
            EXPECT_EQ(text.find(c.password), std::string::npos) << text;
            if (c.code != 12162) {
                EXPECT_NE(text.find(c.server), std::string::npos) << text;
            }
        }
    }
}

}  // namespace
