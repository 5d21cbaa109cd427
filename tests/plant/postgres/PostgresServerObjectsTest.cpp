#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "PostgresServer.h"
#include "db/Engine.h"
#include "db/Exceptions.h"
#include "db/postgres/NativeSession.h"
#include "plant/PostgresPlantSchema.h"

namespace {

// A plant database on the tests' server, set up once, with company 1, an
// order with an open hours interval and a layout; each test on a session of
// its own through the engine, as the library runs its statements.
class PostgresServerObjectsTest : public ::testing::Test {
protected:
    void SetUp() override {
        PostgresServer& server = PostgresServer::instance();
        if (!server.unavailable().empty())
            GTEST_SKIP() << "no PostgreSQL server: " << server.unavailable();
        setUpOnce(server);
        session_ = open();
    }

    static db::ConnectParams params() {
        return {{"SERVER NAME", PostgresServer::instance().serverName("plant_objects")},
                {"USER NAME", "VORNA"},
                {"PASSWORD", PostgresServer::password()}};
    }

    static std::shared_ptr<db::Connection> open() {
        return db::Engine::global().openConnection("ORACLE", params());
    }

    static db::StatementResult run(db::Connection& connection, const std::string& sql) {
        return connection.driver().execute(sql, {});
    }

    // The first value as text, or the error's text.
    static std::string answer(db::Connection& connection, const std::string& sql) {
        try {
            const db::StatementResult result = run(connection, sql);
            if (result.rows.empty())
                return "no rows";
            const db::Value& value = result.rows.at(0).at(0);
            if (value.kind() == db::Value::Kind::Null)
                return "NULL";
            if (value.kind() == db::Value::Kind::Text)
                return value.text();
            char text[40];
            std::snprintf(text, sizeof text, "%.15g", value.asFloat());
            return text;
        } catch (const db::DatabaseError& error) {
            return error.what();
        }
    }

    std::string answer(const std::string& sql) { return answer(*session_, sql); }

    std::shared_ptr<db::Connection> session_;

private:
    static void setUpOnce(PostgresServer& server) {
        static bool done = false;
        if (done)
            return;
        server.createDatabase("plant_objects");
        plant::createOrUpgradePlantSchema(params());
        db::postgres::NativeSession(params()).run(R"(
INSERT INTO vorna_fis.empresa (codigo_empresa, razao_social) VALUES (1, 'Frigorífico');
INSERT INTO vorna.usuario_empresa (usuario, codigo_empresa) VALUES ('VORNA', 1);
INSERT INTO vorna.usuario_direito (usuario, no_insert, no_update, no_delete) VALUES ('VORNA', 0, 1, NULL);
INSERT INTO vorna_pcp.familia VALUES (1, 'F1', 'Família');
INSERT INTO vorna_pcp.linha_producao (id_linha_producao, codigo_empresa, descricao) VALUES (1, 1, 'Linha');
INSERT INTO vorna_pcp.tabela_pcp (id_tabela_pcp, codigo_empresa, id_linha_producao, id_familia,
  data_programacao, data_encerramento) VALUES
  (10, 1, 1, 1, '2024-03-05', NULL), (11, 1, 1, 1, '2024-03-05', NULL),
  (12, 1, 1, 1, '2024-03-05', '2024-03-06'), (13, 1, 1, 1, '2024-03-05', NULL);
INSERT INTO vorna_pcp.historico_horas_tabela_pcp VALUES
  (1, 10, '2024-03-05 06:00', NULL), (2, 11, '2024-03-05 06:00', '2024-03-05 08:00');
INSERT INTO vorna_ven.layout_exp (id_layout_exp, descricao) VALUES (5, 'Caixa');
INSERT INTO vorna_pcp.lote_entrada (id_lote_entrada, numero_caixa) VALUES (7, 'CX7'), (8, 'CX8');
)");
        done = true;
    }
};

// Oracle's answers, as the embedded database's objects give them.
TEST_F(PostgresServerObjectsTest, PackageRoutinesAnswerAsOracle) {
    const struct {
        const char* statement;
        const char* expected;
    } cases[] = {
        {"SELECT VORNA.PKG_VORNA.GET_EMPRESA FROM dual", "NULL"},
        {"BEGIN VORNA.PKG_VORNA.SET_EMPRESA(1); END;", "no rows"},
        {"select VORNA.PKG_VORNA.Get_Empresa EMPRESA from dual", "1"},
        {"SELECT vorna.pkg_vorna.get_empresa() FROM dual", "1"},
        {"BEGIN VORNA.PKG_VORNA.SET_EMPRESA(2); END;", "ORA-20001: Empresa 2 não cadastrada."},
        {"BEGIN VORNA.PKG_VORNA.SET_EMPRESA(NULL); END;", "ORA-20001: Empresa não informada."},
        {"SELECT VORNA.PKG_VORNA.GET_EMPRESA FROM dual", "1"},
        {"SELECT vorna.pkg_vorna.get_no_insert FROM dual", "0"},
        {"SELECT vorna.pkg_vorna.get_no_update FROM dual", "1"},
        {"SELECT vorna.pkg_vorna.get_no_delete FROM dual", "NULL"},
        {"SELECT vorna_pcp.pkg_historico_horas_tabela_pcp.situacao_tabela_pcp(10) FROM dual",
         "Iniciada"},
        {"SELECT vorna_pcp.pkg_historico_horas_tabela_pcp.situacao_tabela_pcp(11) FROM dual",
         "Pausada"},
        {"SELECT vorna_pcp.pkg_historico_horas_tabela_pcp.situacao_tabela_pcp(12) FROM dual",
         "Finalizada"},
        {"SELECT vorna_pcp.pkg_historico_horas_tabela_pcp.situacao_tabela_pcp(13) FROM dual",
         "Não iniciada"},
        {"SELECT vorna_pcp.pkg_historico_horas_tabela_pcp.situacao_tabela_pcp(99) FROM dual",
         "NULL"},
        {"BEGIN vorna_ven.pkg_layout_exp.setar_data_utilizacao(5); END;", "no rows"},
        {"SELECT COUNT(*) FROM vorna_ven.layout_exp WHERE TRUNC(data_utilizacao) = TRUNC(SYSDATE)",
         "1"},
        {"BEGIN VORNA.SET_NLS_PARAMETERS; END;", "no rows"},
        {"SELECT TO_CHAR(TO_DATE('05/03/2024', 'DD/MM/YYYY')) FROM dual", "05/03/2024"},
        {"SELECT TO_CHAR(TO_DATE('05/02/2024', 'DD/MM/YYYY'), 'DD-MON-YYYY') FROM dual",
         "05-FEV-2024"},
        {"SELECT TO_CHAR(1234.5, 'FM9G990D00') FROM dual", "1.234,50"},
        {"BEGIN vorna_pcp.pkg_conta_corrente_lote.incluir(7, null, null, null, null, null, null,"
         " null, 'CX7', null, 12.5, 7, 1, 'PRD', null, 'S', 0); END;",
         "no rows"},
        {"SELECT numero_caixa || ' ' || peso || ' ' || entrada_saida || ' ' || usuario_criacao"
         " FROM vorna_pcp.conta_corrente_lote",
         "CX7 12.5 S VORNA"},
        {"SELECT vorna_pcp.sequence_alphanumerico(100000000, 7) FROM dual", "01NJCHS"},
        {"SELECT vorna_pcp.sequence_alphanumerico(35, 1) FROM dual", "Z"},
        {"SELECT vorna_pcp.sequence_alphanumerico(36, 1) FROM dual",
         "ORA-20002: Número 36 não cabe em um código alfanumérico de 1 caracteres."},
        {"SELECT vorna_pcp.sequence_alphanumerico(1.5, 4) FROM dual",
         "ORA-20002: Número 1.5 inválido para código alfanumérico."},
        {"SELECT vorna_pcp.sequence_alphanumerico(1, 13) FROM dual",
         "ORA-20002: Tamanho 13 inválido para código alfanumérico."},
        {"SELECT vorna_pcp.sequence_alphanumerico(NULL, 7) FROM dual", "NULL"},
        {"SELECT vorna.pkg_erro.mensagem_erro('ORA-01476: divisor is equal to zero') FROM dual",
         "Divisão por zero."},
        {"SELECT vorna.pkg_erro.mensagem_erro('x ORA-20001:Empresa 2 não cadastrada.') FROM dual",
         "Empresa 2 não cadastrada."},
        {"SELECT vorna.pkg_erro.mensagem_erro('ORA-123456 ORA-99999: outro') FROM dual",
         "ORA-123456 ORA-99999: outro"},
        {"SELECT vorna.pkg_erro.mensagem_erro('sem código') FROM dual", "sem código"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(answer(c.statement), c.expected) << c.statement;
}

TEST_F(PostgresServerObjectsTest, ALotDeletedWhileALabelIsUndoneKeepsItsBoxAndReason) {
    run(*session_, "DELETE FROM vorna_pcp.lote_entrada WHERE id_lote_entrada = 8");
    EXPECT_EQ(answer("SELECT COUNT(*) FROM vorna_pcp.lote_entrada_cancelado"), "0");
    run(*session_,
        "BEGIN vorna_pcp.pkg_lote_entrada.v_cancelando_impressao := 1;"
        " vorna_pcp.pkg_lote_entrada.v_motivo_nao_impressao := 'Papel acabou';"
        " DELETE FROM vorna_pcp.lote_entrada WHERE id_lote_entrada = 7; END;");
    EXPECT_EQ(answer("SELECT numero_caixa || ' ' || motivo || ' ' || usuario"
                     " FROM vorna_pcp.lote_entrada_cancelado"),
              "CX7 Papel acabou VORNA");
    // Oracle: ORA-06550 with PLS-00302, the variable is the package's own.
    EXPECT_NE(answer("BEGIN vorna.pkg_vorna.v_empresa := 3; END;").find("PLS-00302"),
              std::string::npos);
}

// The failed run's inconsistencies outlive its rollback, for the session to
// record; once cleared, recording writes nothing.
TEST_F(PostgresServerObjectsTest, AccountingErrorLeavesItsInconsistenciesToRecordAndClear) {
    for (const char* product : {"20, 'P20', 'Sem conta'", "21, 'P21', 'Com conta'"}) {
        run(*session_,
            std::string("INSERT INTO vorna_ven.produto (sequencial_produto, codigo_produto,"
                        " descricao) VALUES (") +
                product + ')');
    }
    run(*session_,
        "INSERT INTO vorna_fis.produto_conta_contabil (codigo_empresa, sequencial_produto,"
        " conta_contabil) VALUES (1, 21, '1.1.04.021')");
    EXPECT_EQ(answer("BEGIN VORNA_FIS.PKG_CONTABILIZACAO.CONTABILIZAR(1); END;"),
              "ORA-20900: CTB_ONLINE: 1 inconsistência(s) contábil(eis) encontrada(s) na "
              "contabilização.");
    run(*session_, "BEGIN  VORNA_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;END;");
    const char* recorded =
        "SELECT codigo_empresa || ' ' || chave || ' ' || especie || ' ' || documento || ' ' ||"
        " descricao_erro FROM vorna_fis.inconsistencia_contabilizacao"
        " WHERE data = TRUNC(SYSDATE)";
    EXPECT_EQ(answer(recorded), "1 20 PRODUTO P20 Produto P20 sem conta contábil na empresa 1.");
    run(*session_,
        "BEGIN  VORNA_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;  DELETE "
        "VORNA_FIS.INCONSISTENCIA_CONTABILIZACAO;END;");
    run(*session_, "BEGIN VORNA_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia; END;");
    EXPECT_EQ(answer("SELECT COUNT(*) FROM vorna_fis.inconsistencia_contabilizacao"), "0");
    run(*session_, "DELETE FROM vorna_ven.produto WHERE sequencial_produto IN (20, 21)");
}

TEST_F(PostgresServerObjectsTest, SessionTablesHoldEachSessionsOwnRows) {
    EXPECT_EQ(answer("SELECT codigo_empresa FROM vorna.empresas_permitidas"), "1");
    run(*session_, "INSERT INTO vorna.vorna_session (name, n_value) VALUES ('A', 1)");
    run(*session_, "INSERT INTO vorna.clausula_in (numero, chave) VALUES (1, 42)");
    std::shared_ptr<db::Connection> other = open();
    EXPECT_EQ(answer(*other, "SELECT COUNT(*) FROM vorna.vorna_session"), "0");
    EXPECT_EQ(answer(*other, "SELECT COUNT(*) FROM vorna.clausula_in"), "0");
    EXPECT_EQ(answer(*other, "SELECT COUNT(*) FROM vorna.empresas_permitidas"), "1");
    EXPECT_EQ(answer("SELECT n_value FROM vorna.vorna_session WHERE name = 'A'"), "1");
    EXPECT_EQ(answer("SELECT chave FROM vorna.clausula_in"), "42");
}

}  // namespace
