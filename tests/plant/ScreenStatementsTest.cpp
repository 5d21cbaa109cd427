#include <gtest/gtest.h>

#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "PlantFile.h"
#include "db/Driver.h"
#include "db/sqlite/SqliteDriver.h"
#include "plant/DemoData.h"
#include "plant/PlantSchema.h"
#include "plant/PlantServerObjects.h"

namespace {

using db::StatementResult;
using db::Value;

// Today's date as a day count since 30 Dec 1899, as the server clock gives it.
double localToday() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::tm noonUtc{};
    noonUtc.tm_year = local.tm_year;
    noonUtc.tm_mon = local.tm_mon;
    noonUtc.tm_mday = local.tm_mday;
    noonUtc.tm_hour = 12;
    const double unixDays = static_cast<double>(timegm(&noonUtc)) / 86400.0;
    return static_cast<double>(static_cast<long long>(unixDays)) + 25569;
}

// The screens' statements against the demo plant, through the Oracle dialect.
class ScreenStatements : public ::testing::Test {
protected:
    void SetUp() override {
        plant::registerPlantServerObjects();
        plant::createOrUpgradePlantSchema(file.db());
        plant::loadDemoData(file.db(), today);
        connection = db::sqlite::SqliteDriver().connect(
            {{"SERVER NAME", file.path().string()}, {"USER NAME", "VORNA"}});
    }

    StatementResult run(const std::string& text, const std::vector<Value>& params = {}) {
        return connection->execute(text, params);
    }

    static int column(const StatementResult& result, const std::string& name) {
        for (size_t i = 0; i < result.columns.size(); ++i) {
            if (result.columns[i].name == name)
                return static_cast<int>(i);
        }
        ADD_FAILURE() << "no column " << name;
        return 0;
    }

    // Rows as texts of the named columns joined by "|".
    static std::vector<std::string> rows(const StatementResult& result,
                                         const std::vector<std::string>& names) {
        std::vector<std::string> out;
        for (const auto& row : result.rows) {
            std::string line;
            for (const std::string& name : names) {
                if (!line.empty())
                    line += '|';
                line += row[column(result, name)].asString();
            }
            out.push_back(line);
        }
        return out;
    }

    const double today = localToday();
    PlantFile file;
    std::unique_ptr<db::DriverConnection> connection;
};

const char* const kLines = R"(select l.id_linha_producao,
       l.codigo_empresa,
       l.descricao,
       l.codigo_almoxarifado_producao,
       l.FORNECEDOR_ESTEIRA_AUTOMAT,
       l.UTILIZA_ESTEIRA_AUTOMATIZADA,
       l.INFORMAR_QTDE_PECAS,
       l.ID_LAYOUT_PRE_ETQ_PRODUTO,
       l.ID_LAYOUT_PRE_ETQ_QUANTIDADE,
       nvl(l.UTILIZA_PRE_ETQ_QUANTIDADE, 0) UTILIZA_PRE_ETQ_QUANTIDADE,
       nvl(l.PRE_ETIQUETA_QTD_PRODUTOS, 0) PRE_ETIQUETA_QTD_PRODUTOS,
       nvl(l.PRE_ETIQUETA_IDALFANUMERICO, 0) PRE_ETIQUETA_IDALFANUMERICO,
       nvl(l.PRE_ETIQUETA_ID_TABELA_PCP, 0) PRE_ETIQUETA_ID_TABELA_PCP
  from vorna_pcp.linha_producao l,
       vorna_fis.empresa e
 where l.codigo_empresa = e.codigo_empresa
   and l.ativa = 1
   and l.UTILIZA_ESTEIRA_AUTOMATIZADA = 1
   and l.codigo_empresa in (select codigo_empresa from vorna.empresas_permitidas)
   and exists (select 1
                 from vorna_pcp.usuario_linha_producao u
                where u.id_linha_producao = l.id_linha_producao
                  and u.usuario = trim(user))
 order by l.descricao)";

const char* const kCounts = R"(select sequencial_produto,
       codigo_produto,
       desc_produto,
       codigo_familia,
       desc_familia,
       id_tabela_pcp,
       sum(sobras) sobras,
       sum(geradas_hoje) geradas_hoje,
       count(id_lote_entrada) consumidas,
       sum(sobras) + sum(geradas_hoje) total,
       sum(sobras) + sum(geradas_hoje) - count(id_lote_entrada) saldo
  from (select p.sequencial_produto,
               p.codigo_produto,
               p.descricao desc_produto,
               f.codigo_familia,
               f.descricao desc_familia,
               nvl(to_char(e.id_tabela_pcp), 'Nenhuma OP vinculada') id_tabela_pcp,
               1 sobras,
               0 geradas_hoje,
               a.id_lote_entrada
          from vorna_pcp.pre_etiqueta e
          join vorna_ven.produto p on p.sequencial_produto = e.sequencial_produto
          join vorna_pcp.familia f on f.id_familia = e.id_familia_rendimento
          left join vorna_pcp.producao_automatica a on a.id_pre_etiqueta = e.id_pre_etiqueta
         where e.id_linha_producao = :id_linha_producao
           and trunc(e.data_criacao) < trunc(sysdate)
           and a.id_lote_entrada is null
        union all
        select p.sequencial_produto,
               p.codigo_produto,
               p.descricao desc_produto,
               f.codigo_familia,
               f.descricao desc_familia,
               nvl(to_char(e.id_tabela_pcp), 'Nenhuma OP vinculada') id_tabela_pcp,
               0 sobras,
               1 geradas_hoje,
               a.id_lote_entrada
          from vorna_pcp.pre_etiqueta e
          join vorna_ven.produto p on p.sequencial_produto = e.sequencial_produto
          join vorna_pcp.familia f on f.id_familia = e.id_familia_rendimento
          left join vorna_pcp.producao_automatica a on a.id_pre_etiqueta = e.id_pre_etiqueta
         where e.id_linha_producao = :id_linha_producao
           and trunc(e.data_criacao) = trunc(sysdate))
/* Clausula WHERE */
 group by sequencial_produto, codigo_produto, desc_produto, codigo_familia, desc_familia,
          id_tabela_pcp
/* Clausula ORDER BY */
 order by codigo_familia, codigo_produto)";

TEST_F(ScreenStatements, OverviewListsTheUsersAutomatedLines) {
    const StatementResult lines = run(kLines);
    EXPECT_EQ(
        rows(lines, {"ID_LINHA_PRODUCAO", "UTILIZA_PRE_ETQ_QUANTIDADE", "PRE_ETIQUETA_QTD_PRODUTOS",
                     "PRE_ETIQUETA_IDALFANUMERICO", "PRE_ETIQUETA_ID_TABELA_PCP"}),
        (std::vector<std::string>{"1|1|0|0|0", "2|0|0|0|1", "3|0|1|0|0", "4|1|0|1|0",
                                  "7|1|1|1|1"}));
}

TEST_F(ScreenStatements, OverviewCountsLeftoversTodaysAndConsumedPrelabels) {
    const StatementResult counts = run(kCounts, {Value(1.0), Value(1.0)});
    EXPECT_EQ(rows(counts, {"CODIGO_PRODUTO", "ID_TABELA_PCP", "SOBRAS", "GERADAS_HOJE",
                            "CONSUMIDAS", "TOTAL", "SALDO"}),
              (std::vector<std::string>{"10001|Nenhuma OP vinculada|2|2|1|4|3",
                                        "10002|Nenhuma OP vinculada|0|1|0|1|1",
                                        "30001|Nenhuma OP vinculada|1|0|0|1|1"}));
    const StatementResult orders = run(kCounts, {Value(2.0), Value(2.0)});
    EXPECT_EQ(rows(orders, {"CODIGO_PRODUTO", "ID_TABELA_PCP", "SALDO"}),
              (std::vector<std::string>{"10002|200|1", "10002|201|0", "10010|202|1"}));
}

const char* const kProducts = R"(select 0 sel,
       sequencial_produto,
       codigo_produto,
       desc_produto,
       codigo_familia,
       id_familia,
       desc_familia,
       unidade,
       peso_medio,
       existentes,
       impressas,
       sum(quantidade_produzir) quantidade_produzir,
       decode(unidade, 'KG',
              round(sum(quantidade_produzir) / peso_medio +
                    (sum(quantidade_produzir) / peso_medio) * (:margem / 100), 0),
              round(sum(quantidade_produzir) + sum(quantidade_produzir) * (:margem / 100), 0))
         - impressas sugerido,
       decode(pre_etiqueta_qtd_produtos, 0,
              decode(unidade, 'KG',
                     round(sum(quantidade_produzir) / peso_medio +
                           (sum(quantidade_produzir) / peso_medio) * (:margem / 100), 0),
                     round(sum(quantidade_produzir) + sum(quantidade_produzir) * (:margem / 100), 0))
                - impressas,
              0) gerar
  from (select pr.sequencial_produto,
               pr.codigo_produto,
               pr.descricao desc_produto,
               f.codigo_familia,
               f.id_familia,
               f.descricao desc_familia,
               i.quantidade_produzir,
               decode(i.TIPO_UNIDADE_MEDIDA, 'P', 'KG', 'CX') unidade,
               i.TIPO_UNIDADE_MEDIDA,
               pr.peso_liquido peso_medio,
               (select count(1)
                  from vorna_pcp.pre_etiqueta e
                 where e.id_familia_rendimento = f.id_familia
                   and e.id_linha_producao = t.id_linha_producao
                   and e.sequencial_produto = pr.sequencial_produto
                   and trunc(e.data_criacao) = trunc(sysdate)) existentes,
               0 impressas,
               t.id_tabela_pcp,
               t.data_criacao,
               t.codigo_empresa,
               l.pre_etiqueta_qtd_produtos
          from vorna_pcp.tabela_pcp t,
               vorna_pcp.item_tabela_pcp i,
               vorna_ven.produto pr,
               vorna_pcp.familia f,
               vorna_pcp.linha_producao l,
               vorna_pcp.ordem_producao op
         where l.id_linha_producao = t.id_linha_producao
           and f.id_familia = t.id_familia
           and i.sequencial_produto = pr.sequencial_produto
           and t.id_tabela_pcp = i.id_tabela_pcp
           and op.id_tabela_pcp = i.id_tabela_pcp
           and t.id_linha_producao = :id_linha_producao
           and t.data_programacao = trunc(:data_programacao)
           and op.id_tabela_pcp = decode(:id_tabela_pcp, 0, op.id_tabela_pcp, :id_tabela_pcp))
 group by sequencial_produto, codigo_produto, desc_produto, codigo_familia, desc_familia,
          unidade, peso_medio, existentes, impressas, id_familia, pre_etiqueta_qtd_produtos
 order by codigo_familia, codigo_produto)";

std::vector<Value> productParams(double margin, double line, double day, double order) {
    const Value m(margin);
    return {m, m, m, m, Value(line), Value(db::DateTime{day}), Value(order), Value(order)};
}

TEST_F(ScreenStatements, ProductListSuggestsPrelabelsPerProduct) {
    const StatementResult normal = run(kProducts, productParams(10, 1, today, 0));
    EXPECT_EQ(rows(normal, {"CODIGO_PRODUTO", "UNIDADE", "QUANTIDADE_PRODUZIR", "EXISTENTES",
                            "SUGERIDO", "GERAR"}),
              (std::vector<std::string>{"10001|KG|500|2|458|458", "10002|KG|900|1|220|220",
                                        "10003|CX|95|0|105|105", "30001|KG|300|0|22|22",
                                        "30002|CX|40|0|44|44"}));
    const StatementResult byOrder = run(kProducts, productParams(10, 2, today, 201));
    EXPECT_EQ(rows(byOrder, {"CODIGO_PRODUTO", "SUGERIDO"}),
              (std::vector<std::string>{"10002|110", "10003|66"}));
    const StatementResult pieces = run(kProducts, productParams(0, 3, today, 0));
    EXPECT_EQ(rows(pieces, {"CODIGO_PRODUTO", "SUGERIDO", "GERAR"}),
              (std::vector<std::string>{"20002|120|0", "20003|80|0", "30002|30|0"}));
}

TEST_F(ScreenStatements, OrdersOfTheDayLeaveOutClosedOnes) {
    const StatementResult orders = run(
        R"(SELECT OP.ID_TABELA_PCP,
       OP.ID_ORDEM_PRODUCAO,
       SUBSTR(OP.ID_TABELA_PCP || ' - ' || P.DESCRICAO, 1, 200) DESCRICAO
  FROM VORNA_PCP.ORDEM_PRODUCAO OP,
       VORNA_PCP.TABELA_PCP T,
       VORNA_VEN.PRODUTO P
 WHERE T.ID_TABELA_PCP = OP.ID_TABELA_PCP
   AND P.SEQUENCIAL_PRODUTO = OP.SEQUENCIAL_PRODUTO
   AND T.DATA_PROGRAMACAO = TRUNC(:DATA)
   AND T.ID_LINHA_PRODUCAO = :id_linha_producao
   AND T.DATA_ENCERRAMENTO IS NULL
 ORDER BY T.PRIORIDADE, OP.ID_TABELA_PCP, OP.ID_ORDEM_PRODUCAO)",
        {Value(db::DateTime{today + 0.5}), Value(2.0)});
    EXPECT_EQ(rows(orders, {"ID_TABELA_PCP", "DESCRICAO"}),
              (std::vector<std::string>{"202|202 - Acém bovino congelado",
                                        "201|201 - Contrafilé bovino resfriado"}));
}

TEST_F(ScreenStatements, PieceRowsAreCopiedFromTheLatestEarlierDay) {
    const char* const pieceRows = R"(select id_produto_pecas,
       sequencial_produto,
       quantidade_pecas,
       quantidade_etiquetas,
       data_programacao
  from vorna_pcp.produto_pecas
 where sequencial_produto = :sequencial_produto
   and trunc(data_programacao) = trunc(:data_programacao)
 order by quantidade_pecas)";
    const Value product(7.0);
    const Value day(db::DateTime{today});
    EXPECT_TRUE(run(pieceRows, {product, day}).rows.empty());
    run(R"(insert into vorna_pcp.produto_pecas
       (id_produto_pecas, sequencial_produto, quantidade_pecas, quantidade_etiquetas,
        data_programacao)
select vorna_pcp.sq_produto_pecas.nextval,
       p.sequencial_produto,
       p.quantidade_pecas,
       0,
       :data_programacao
  from vorna_pcp.produto_pecas p
 where p.sequencial_produto = :sequencial_produto
   and trunc(p.data_programacao) =
       (select max(trunc(p2.data_programacao))
          from vorna_pcp.produto_pecas p2
         where p2.sequencial_produto = :sequencial_produto
           and trunc(p2.data_programacao) < trunc(:data_programacao)))",
        {day, product, product, day});
    run(" update vorna_pcp.produto_pecas set quantidade_etiquetas = 0 "
        " where sequencial_produto = :sequencial_produto "
        "   and trunc(data_programacao) <> trunc(:data_programacao) ",
        {product, day});
    const StatementResult copied = run(pieceRows, {product, day});
    EXPECT_EQ(rows(copied, {"QUANTIDADE_PECAS", "QUANTIDADE_ETIQUETAS"}),
              (std::vector<std::string>{"4|0", "6|0"}));
    EXPECT_GE(copied.rows[0][0].asFloat(), 1000000);
    EXPECT_EQ(copied.columns[4].type, db::FieldType::DateTime);
}

TEST_F(ScreenStatements, PieceRowsAreWrittenByTheUpdateObject) {
    const Value day(db::DateTime{today});
    const Value id =
        run("SELECT VORNA_PCP.SQ_PRODUTO_PECAS.NEXTVAL SEQUENCIAL FROM DUAL").rows.at(0).at(0);
    run("insert into vorna_pcp.produto_pecas (id_produto_pecas, sequencial_produto, "
        "quantidade_pecas, quantidade_etiquetas, data_programacao) values (:id_produto_pecas, "
        ":sequencial_produto, :quantidade_pecas, :quantidade_etiquetas, :data_programacao)",
        {id, Value(10.0), Value(3.0), Value(2.0), day});
    run("update vorna_pcp.produto_pecas set id_produto_pecas = :id_produto_pecas, "
        "sequencial_produto = :sequencial_produto, quantidade_pecas = :quantidade_pecas, "
        "quantidade_etiquetas = :quantidade_etiquetas, data_programacao = :data_programacao "
        "where id_produto_pecas = :old_id_produto_pecas",
        {Value(id.asFloat() + 1), Value(10.0), Value(3.0), Value(4.0), day, id});
    EXPECT_EQ(run("select sum(quantidade_etiquetas) total from vorna_pcp.produto_pecas "
                  "where sequencial_produto = 10 and trunc(data_programacao) = trunc(sysdate)")
                  .rows.at(0)
                  .at(0)
                  .asFloat(),
              9);
    run("delete from vorna_pcp.produto_pecas where id_produto_pecas = :old_id_produto_pecas",
        {Value(id.asFloat() + 1)});
    EXPECT_EQ(run("select count(*) n from vorna_pcp.produto_pecas where sequencial_produto = 10")
                  .rows.at(0)
                  .at(0)
                  .asFloat(),
              1);
}

TEST_F(ScreenStatements, PrelabelsAreRecordedWithTheirAlphanumericId) {
    const Value id =
        run("SELECT vorna_pcp.sq_pre_etiqueta.NEXTVAL SEQUENCIAL FROM DUAL").rows.at(0).at(0);
    EXPECT_EQ(id.asFloat(), 100000000);
    const Value code =
        run(" select vorna_pcp.sequence_alphanumerico(:p_sequencia,7) sequencia from dual ", {id})
            .rows.at(0)
            .at(0);
    EXPECT_EQ(code.asString().size(), 7u);
    run("insert into vorna_pcp.pre_etiqueta (id_pre_etiqueta, usuario_criacao, data_criacao, "
        "sequencial_produto, id_familia_rendimento, id_linha_producao, pecas, quantidade_pecas, "
        "id_alfa, id_tabela_pcp) values (:seq, user, sysdate, :sequencial_produto, "
        ":id_familia_rendimento, :id_linha_producao, :pecas, :quantidade_pecas, :id_alfa, "
        ":id_tabela_pcp)",
        {id, Value(7.0), Value(2.0), Value(7.0), Value(6.0), Value(6.0), code, Value(701.0)});
    const StatementResult counts = run(kCounts, {Value(7.0), Value(7.0)});
    EXPECT_EQ(rows(counts, {"CODIGO_PRODUTO", "ID_TABELA_PCP", "GERADAS_HOJE", "SALDO"}),
              (std::vector<std::string>{"20002|701|2|2"}));
    const StatementResult layout =
        run("select id_layout_exp, id_idioma, ativo from vorna_ven.layout_exp "
            "where id_layout_exp = :id_layout_exp",
            {Value(1.0)});
    EXPECT_EQ(rows(layout, {"ID_LAYOUT_EXP", "ID_IDIOMA", "ATIVO"}),
              (std::vector<std::string>{"1|1|1"}));
}

TEST_F(ScreenStatements, QuantityScreenWorkTableIsEmptiedAndGivesTheRowShape) {
    run("insert into vorna.clausula_in (numero, chave, caracter) values (1, 0, 'x')");
    run("delete from vorna.clausula_in  ");
    const StatementResult shape =
        run("select numero, chave, 0 gerar, caracter situacao from vorna.clausula_in");
    EXPECT_TRUE(shape.rows.empty());
    EXPECT_EQ(shape.columns.size(), 4u);
}

}  // namespace
