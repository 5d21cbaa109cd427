#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "PlantFile.h"
#include "db/Exceptions.h"
#include "db/sqlite/SqliteConnection.h"
#include "plant/PlantSchema.h"
#include "plant/PlantServerObjects.h"
#include "plant/RolePassword.h"
#include "plant/ServerTables.h"
#include "plant/SqliteStatement.h"

namespace plant {
namespace {

using db::Value;
using db::sqlite::SqliteConnection;

double today() {
    SqliteConnection probe(db::ConnectParams{{"SERVER NAME", ":memory:"}});
    return probe.execute("SELECT TRUNC(SYSDATE) FROM dual", {}).rows.at(0).at(0).asFloat();
}

// A plant database file with the server tables and a company, a line, a
// product with an account and one without, two orders and a lot.
class ServerObjectsSession : public testing::Test {
protected:
    void SetUp() override {
        registerPlantServerObjects();
        file_.exec("PRAGMA synchronous = OFF");
        createOrUpgradePlantSchema(file_.db());
        createServerTables(file_.db());
        file_.exec(R"(
INSERT INTO EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (1, 'Frigorífico Um');
INSERT INTO EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (12, 'Frigorífico Doze');
INSERT INTO FAMILIA (ID_FAMILIA, CODIGO_FAMILIA, DESCRICAO) VALUES (1, 'BOV', 'Bovinos');
INSERT INTO LINHA_PRODUCAO (ID_LINHA_PRODUCAO, CODIGO_EMPRESA, DESCRICAO) VALUES (1, 1, 'Linha 1');
INSERT INTO PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO) VALUES (10, 'P10', 'Picanha');
INSERT INTO PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO) VALUES (20, 'P20', 'Maminha');
INSERT INTO PRODUTO_CONTA_CONTABIL VALUES (1, 10, '1.1.04.001');
INSERT INTO TABELA_PCP (ID_TABELA_PCP, CODIGO_EMPRESA, ID_LINHA_PRODUCAO, ID_FAMILIA, DATA_PROGRAMACAO)
    VALUES (100, 1, 1, 1, 45000);
INSERT INTO TABELA_PCP (ID_TABELA_PCP, CODIGO_EMPRESA, ID_LINHA_PRODUCAO, ID_FAMILIA, DATA_PROGRAMACAO,
    DATA_ENCERRAMENTO) VALUES (101, 1, 1, 1, 45000, 45001);
INSERT INTO LOTE_ENTRADA (ID_LOTE_ENTRADA, NUMERO_CAIXA, SEQUENCIAL_PRODUTO, PESO)
    VALUES (5000, '00001234', 10, 12.5);
INSERT INTO USUARIO_EMPRESA VALUES ('OPERADOR', 1);
INSERT INTO USUARIO_EMPRESA VALUES ('OPERADOR', 12);
INSERT INTO USUARIO_EMPRESA VALUES ('SUPERVISOR', 12);
)");
        connection_ = connect("operador");
    }

    std::unique_ptr<SqliteConnection> connect(const std::string& user) {
        return std::make_unique<SqliteConnection>(
            db::ConnectParams{{"SERVER NAME", file_.path().string()}, {"USER NAME", user}});
    }

    std::vector<std::vector<Value>> rows(const std::string& sql,
                                         const std::vector<Value>& params = {}) {
        return connection_->execute(sql, params).rows;
    }

    Value single(const std::string& sql, const std::vector<Value>& params = {}) {
        return rows(sql, params).at(0).at(0);
    }

    // The error text of a statement that must fail.
    std::string failure(SqliteConnection& connection, const std::string& sql,
                        const std::vector<Value>& params = {}) {
        try {
            connection.execute(sql, params);
        } catch (const db::DatabaseError& error) {
            return error.what();
        }
        ADD_FAILURE() << "no error from " << sql;
        return {};
    }

    PlantFile file_;
    std::unique_ptr<SqliteConnection> connection_;
};

TEST_F(ServerObjectsSession, SetRoleAcceptsOnlyTheStoredPasswordAndNeverEchoesIt) {
    setRolePassword(connection_->handle(), "VORNA_USER", "K7X9Q2");

    connection_->execute("SET ROLE VORNA_USER IDENTIFIED BY K7X9Q2", {});
    const std::string error =
        failure(*connection_, "SET ROLE VORNA_USER IDENTIFIED BY WRONG99PASS");

    EXPECT_EQ(error, "ORA-01979: missing or invalid password for role 'VORNA_USER'");
    EXPECT_EQ(error.find("WRONG99PASS"), std::string::npos);
    SqliteStatement stored(connection_->handle(), "SELECT SALT || PASSWORD_HASH FROM ORA_ROLE");
    ASSERT_TRUE(stored.step());
    EXPECT_EQ(stored.columnText(0).find("K7X9Q2"), std::string::npos);
}

TEST_F(ServerObjectsSession, SetRoleFailsWhenNoPasswordWasEverSet) {
    EXPECT_EQ(failure(*connection_, "SET ROLE VORNA_USER IDENTIFIED BY K7X9Q2"),
              "ORA-01979: missing or invalid password for role 'VORNA_USER'");
}

TEST_F(ServerObjectsSession, SetEmpresaIsKeptPerSessionAndRefusesUnknownCompanies) {
    const char* const setEmpresa = "BEGIN VORNA.PKG_VORNA.SET_EMPRESA(:empresa); END;";
    const char* const getEmpresa = "select VORNA.PKG_VORNA.Get_Empresa EMPRESA from dual";

    connection_->execute(setEmpresa, {Value(12.0)});
    EXPECT_EQ(single(getEmpresa).asInteger(), 12);

    const std::string error = failure(*connection_, setEmpresa, {Value(99.0)});
    EXPECT_TRUE(error.starts_with("ORA-20001: Empresa 99 não cadastrada.")) << error;
    EXPECT_EQ(single(getEmpresa).asInteger(), 12);
    EXPECT_TRUE(failure(*connection_, "BEGIN VORNA.PKG_VORNA.V_EMPRESA := 99; END;")
                    .ends_with("PLS-00302: component 'V_EMPRESA' must be declared"));
    EXPECT_EQ(single(getEmpresa).asInteger(), 12);

    auto other = connect("operador");
    EXPECT_TRUE(other->execute(getEmpresa, {}).rows.at(0).at(0).isNull());
}

TEST_F(ServerObjectsSession, RightsComeFromTheUsersRowAndAreNullWithoutOne) {
    execSql(connection_->handle(), "INSERT INTO USUARIO_DIREITO VALUES ('OPERADOR', 1, 0, NULL)");
    const char* const rights =
        "select vorna.pkg_vorna.get_NO_INSERT NO_INSERT, vorna.pkg_vorna.get_NO_UPDATE "
        "NO_UPDATE, vorna.pkg_vorna.get_NO_DELETE NO_DELETE from dual";

    const std::vector<Value> operador = rows(rights).at(0);
    EXPECT_EQ(operador[0].asInteger(), 1);
    EXPECT_EQ(operador[1].asInteger(), 0);
    EXPECT_TRUE(operador[2].isNull());

    const db::StatementResult supervisor = connect("supervisor")->execute(rights, {});
    for (const Value& right : supervisor.rows.at(0)) {
        EXPECT_TRUE(right.isNull());
    }
}

TEST_F(ServerObjectsSession, MensagemErroTranslatesTheEnginesOwnErrors) {
    const char* const translate = "select vorna.pkg_erro.mensagem_erro(:1) mensagem from dual";
    const std::string duplicate =
        failure(*connection_,
                "INSERT INTO vorna_fis.empresa (codigo_empresa, razao_social) VALUES (1, 'Outra')");
    const std::string missingTable = failure(*connection_, "SELECT * FROM vorna.nao_existe");
    const std::string application =
        failure(*connection_, "BEGIN VORNA.PKG_VORNA.SET_EMPRESA(77); END;");

    EXPECT_EQ(single(translate, {Value(duplicate)}).asString(),
              "Registro duplicado: já existe um registro com esta chave.");
    EXPECT_EQ(single(translate, {Value(missingTable)}).asString(), "Tabela ou visão inexistente.");
    EXPECT_EQ(single(translate, {Value(application)}).asString(), "Empresa 77 não cadastrada.");
    EXPECT_EQ(single(translate, {Value("Falha qualquer")}).asString(), "Falha qualquer");
    EXPECT_TRUE(single(translate, {Value::null()}).isNull());
}

TEST_F(ServerObjectsSession, AccountingErrorLeavesInconsistenciesToRecordAndClear) {
    const std::string error =
        failure(*connection_, "BEGIN VORNA_FIS.PKG_CONTABILIZACAO.CONTABILIZAR(1); END;");
    ASSERT_NE(error.find("CTB_ONLINE"), std::string::npos) << error;

    connection_->execute("BEGIN  VORNA_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;END;",
                         {});
    const auto recorded = rows(
        "select i.*, substr(i.descricao_erro, 1, 250) descricao "
        "from vorna_fis.inconsistencia_contabilizacao i order by i.data, i.especie");
    ASSERT_EQ(recorded.size(), 1u);
    EXPECT_EQ(recorded[0][0].asInteger(), 1);
    EXPECT_EQ(recorded[0][1].asDateTime(), today());
    EXPECT_EQ(recorded[0][2].asInteger(), 20);
    EXPECT_EQ(recorded[0][3].asString(), "PRODUTO");
    EXPECT_EQ(recorded[0][4].asString(), "P20");
    EXPECT_EQ(recorded[0][6].asString(), "Produto P20 sem conta contábil na empresa 1.");

    connection_->execute(
        "BEGIN  VORNA_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;  DELETE "
        "VORNA_FIS.INCONSISTENCIA_CONTABILIZACAO;END;",
        {});
    connection_->execute("BEGIN VORNA_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia; END;",
                         {});
    EXPECT_TRUE(rows("select * from vorna_fis.inconsistencia_contabilizacao").empty());
}

TEST_F(ServerObjectsSession, AccountingPassesOnceEveryProductHasAnAccount) {
    execSql(connection_->handle(),
            "INSERT INTO PRODUTO_CONTA_CONTABIL VALUES (1, 20, '1.1.04.002')");

    connection_->execute("BEGIN VORNA_FIS.PKG_CONTABILIZACAO.CONTABILIZAR(1); END;", {});
    connection_->execute("BEGIN VORNA_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia; END;",
                         {});

    EXPECT_TRUE(rows("select * from vorna_fis.inconsistencia_contabilizacao").empty());
}

TEST_F(ServerObjectsSession, AlphanumericIdOfAPreLabel) {
    const char* const alphanumeric =
        " select vorna_pcp.sequence_alphanumerico(:p_sequencia,7) sequencia from dual ";

    EXPECT_EQ(single(alphanumeric, {Value(100000000.0)}).asString(), "01NJCHS");
    EXPECT_EQ(single(alphanumeric, {Value(100000001.0)}).asString(), "01NJCHT");
    EXPECT_TRUE(
        failure(*connection_, alphanumeric, {Value(78364164096.0)}).starts_with("ORA-20002: "));
}

TEST_F(ServerObjectsSession, OrderStateFollowsItsHoursAndClosingDate) {
    const char* const state =
        "SELECT /*PRG #8214*/ "
        "substr(vorna_pcp.pkg_historico_horas_tabela_pcp.situacao_tabela_pcp(:id_tabela_pcp),1,30)"
        " situacao FROM dual";
    const char* const addHours =
        "INSERT INTO HISTORICO_HORAS_TABELA_PCP VALUES (?1, 100, 45000.25, ?2)";

    EXPECT_EQ(single(state, {Value(100.0)}).asString(), "Não iniciada");
    SqliteStatement(connection_->handle(), addHours).bind(1, 1).bind(2, 45000.5).run();
    EXPECT_EQ(single(state, {Value(100.0)}).asString(), "Pausada");
    SqliteStatement(connection_->handle(), addHours).bind(1, 2).bindNull(2).run();
    EXPECT_EQ(single(state, {Value(100.0)}).asString(), "Iniciada");
    EXPECT_EQ(single(state, {Value(101.0)}).asString(), "Finalizada");
    EXPECT_TRUE(single(state, {Value(999.0)}).isNull());
}

TEST_F(ServerObjectsSession, IncluirWritesAStockAccountEntry) {
    connection_->execute(
        "BEGIN vorna_pcp.pkg_conta_corrente_lote.incluir(:id, null, null, null, null, null, "
        ":produto, :almoxarifado, :caixa, :data, :peso, :id2, :tipo, :especie, null, 'S', 0); "
        "END;",
        {Value(5000.0), Value(10.0), Value(3.0), Value("00001234"), Value(db::DateTime{45000}),
         Value(12.5), Value(5000.0), Value(1.0), Value("E")});

    const auto entry = rows(
        "SELECT id_conta_corrente_lote, id_lote_entrada, id_nota_fiscal, sequencial_produto, "
        "codigo_almoxarifado, numero_caixa, data_producao, peso, id_lote_entrada_origem, "
        "tipo_movimento, especie_movimento, observacao, entrada_saida, estorno, "
        "trunc(data_criacao), usuario_criacao FROM vorna_pcp.conta_corrente_lote");
    ASSERT_EQ(entry.size(), 1u);
    const std::vector<Value>& row = entry[0];
    EXPECT_FALSE(row[0].isNull());
    EXPECT_EQ(row[1].asInteger(), 5000);
    EXPECT_TRUE(row[2].isNull());
    EXPECT_EQ(row[3].asInteger(), 10);
    EXPECT_EQ(row[4].asInteger(), 3);
    EXPECT_EQ(row[5].asString(), "00001234");
    EXPECT_EQ(row[6].asDateTime(), 45000);
    EXPECT_EQ(row[7].asFloat(), 12.5);
    EXPECT_EQ(row[8].asInteger(), 5000);
    EXPECT_EQ(row[9].asInteger(), 1);
    EXPECT_EQ(row[10].asString(), "E");
    EXPECT_TRUE(row[11].isNull());
    EXPECT_EQ(row[12].asString(), "S");
    EXPECT_EQ(row[13].asInteger(), 0);
    EXPECT_EQ(row[14].asDateTime(), today());
    EXPECT_EQ(row[15].asString(), "OPERADOR");
}

TEST_F(ServerObjectsSession, LabelUndoBlockRecordsTheDeletedLotAndTheReason) {
    const char* const undo =
        "Begin\n"
        "  vorna_pcp.pkg_lote_entrada.v_cancelando_impressao := 1;\n"
        "  vorna_pcp.pkg_lote_entrada.v_motivo_nao_impressao := :motivo;\n"
        "  begin\n"
        "    delete vorna_pcp.lote_entrada\n"
        "    where id_lote_entrada = :id_lote_entrada ;\n"
        "    vorna_pcp.pkg_lote_entrada.v_cancelando_impressao := 0;\n"
        "  exception when others then\n"
        "    vorna_pcp.pkg_lote_entrada.v_cancelando_impressao := 0;\n"
        "    raise;\n"
        "  end;\n"
        "End;";

    connection_->execute(undo, {Value("04-Falha na impressão"), Value(5000.0)});

    EXPECT_TRUE(rows("SELECT 1 FROM vorna_pcp.lote_entrada WHERE id_lote_entrada = 5000").empty());
    const auto cancelled = rows(
        "SELECT id_lote_entrada, numero_caixa, motivo, trunc(data), usuario "
        "FROM vorna_pcp.lote_entrada_cancelado");
    ASSERT_EQ(cancelled.size(), 1u);
    EXPECT_EQ(cancelled[0][0].asInteger(), 5000);
    EXPECT_EQ(cancelled[0][1].asString(), "00001234");
    EXPECT_EQ(cancelled[0][2].asString(), "04-Falha na impressão");
    EXPECT_EQ(cancelled[0][3].asDateTime(), today());
    EXPECT_EQ(cancelled[0][4].asString(), "OPERADOR");
    EXPECT_EQ(
        single("select vorna_pcp.pkg_lote_entrada.v_cancelando_impressao from dual").asInteger(),
        0);
}

TEST_F(ServerObjectsSession, AnOrdinaryLotDeleteRecordsNothing) {
    connection_->execute("delete vorna_pcp.lote_entrada where id_lote_entrada = :1",
                         {Value(5000.0)});

    EXPECT_TRUE(rows("SELECT 1 FROM vorna_pcp.lote_entrada_cancelado").empty());
}

TEST_F(ServerObjectsSession, SessionTablesArePrivateAndListTheUsersCompanies) {
    auto supervisor = connect("supervisor");
    connection_->execute(
        "insert into vorna.vorna_session (name, c_value, n_value) values ('*BDE*PASSWORD', 'x', 1)",
        {});

    EXPECT_EQ(rows("select * from vorna.vorna_session").size(), 1u);
    EXPECT_TRUE(supervisor->execute("select * from vorna.vorna_session", {}).rows.empty());
    EXPECT_EQ(rows("select codigo_empresa from vorna.empresas_permitidas order by 1").size(), 2u);
    const auto supervisorCompanies =
        supervisor->execute("select codigo_empresa from vorna.empresas_permitidas", {}).rows;
    ASSERT_EQ(supervisorCompanies.size(), 1u);
    EXPECT_EQ(supervisorCompanies[0][0].asInteger(), 12);
    SqliteStatement secureDelete(connection_->handle(), "PRAGMA temp.secure_delete");
    ASSERT_TRUE(secureDelete.step());
    EXPECT_EQ(secureDelete.columnInteger(0), 1);
}

TEST_F(ServerObjectsSession, LayoutUseAndNlsSettingsAreStamped) {
    execSql(connection_->handle(),
            "INSERT INTO LAYOUT_EXP (ID_LAYOUT_EXP, DESCRICAO, ATIVO) VALUES (7, 'Caixa', 1)");

    connection_->execute(
        " begin    vorna_ven.pkg_layout_exp.setar_data_utilizacao(:id_layout_exp);  end; ",
        {Value(7.0)});
    connection_->execute("BEGIN VORNA.SET_NLS_PARAMETERS; END;", {});

    EXPECT_EQ(std::floor(single("SELECT data_utilizacao FROM vorna_ven.layout_exp").asDateTime()),
              today());
    EXPECT_EQ(
        single("select 'Validade: ' || date '2024-03-05' || ', peso ' || 1.5 from dual").asString(),
        "Validade: 05/03/2024, peso 1,5");
}

}  // namespace
}  // namespace plant
