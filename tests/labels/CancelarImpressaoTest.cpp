#include <gtest/gtest.h>

#include <string>

#include "JobPlant.h"
#include "labels/engine/TGeraEtiquetaTesteira.h"

namespace {

class CancelarImpressao : public ::testing::Test {
protected:
    int64_t count(const std::string& sql) { return plant.scalar(sql).asInteger(); }

    JobPlant plant;
};

}  // namespace

TEST(CancelarImpressaoSemBanco, WithEverySwitchOffRunsNoStatementAtAll) {
    labels::TEtiqueta etq;
    etq.dataBaseName = "base_que_nao_existe";
    labels::TGeraEtiquetaTesteira job(etq, false);
    job.etiqueta.idLoteEntradaGerado = db::Value(1);
    EXPECT_NO_THROW(job.cancelarImpressao("04-Falha na impressão"));
}

TEST_F(CancelarImpressao, FreesTheSlotAndDeletesTheNewLotTellingTheServerWhy) {
    plant.exec(
        "insert into vorna_pcp.lote_entrada (id_lote_entrada, numero_caixa, "
        "sequencial_produto) values (500, 'CX500', 4)");
    plant.exec(
        "update vorna_pcp.item_prateleira set id_lote_entrada = 500 "
        "where id_item_prateleira = 21");
    labels::TEtiqueta etq;
    etq.geraLoteEntrada = true;
    etq.atualizaPrateleira = true;
    labels::TGeraEtiquetaTesteira job(etq, false);
    job.etiqueta.idLoteEntradaGerado = db::Value(500.0);

    job.cancelarImpressao("04-Falha na impressão");

    EXPECT_EQ(count("select count(*) from vorna_pcp.lote_entrada where id_lote_entrada = 500"), 0);
    EXPECT_EQ(count("select count(*) from vorna_pcp.item_prateleira "
                    "where id_lote_entrada is not null"),
              0);
    EXPECT_EQ(plant
                  .scalar("select motivo || '/' || numero_caixa "
                          "from vorna_pcp.lote_entrada_cancelado")
                  .asString(),
              "04-Falha na impressão/CX500");
    // The flag is back to 0: an ordinary delete afterwards records nothing.
    plant.exec(
        "insert into vorna_pcp.lote_entrada (id_lote_entrada, numero_caixa) "
        "values (501, 'CX501')");
    plant.exec("delete vorna_pcp.lote_entrada where id_lote_entrada = 501");
    EXPECT_EQ(count("select count(*) from vorna_pcp.lote_entrada_cancelado"), 1);
}

TEST_F(CancelarImpressao, DeletesNoLotThatThisLabelDidNotCreate) {
    plant.exec(
        "insert into vorna_pcp.lote_entrada (id_lote_entrada, numero_caixa) "
        "values (500, 'CX500')");
    labels::TEtiqueta etq;
    etq.geraLoteEntrada = true;
    etq.idLoteEntradaGerado = db::Value(500.0);  // the previous box's lot
    labels::TGeraEtiquetaTesteira job(etq, false);
    job.etiqueta.idLoteEntradaGerado = db::Value();

    job.cancelarImpressao("05-Problemas ao gerar Etiqueta Testeira!");

    EXPECT_EQ(count("select count(*) from vorna_pcp.lote_entrada where id_lote_entrada = 500"), 1);
}

TEST_F(CancelarImpressao, RevertsAReprocessingOnceRemovingOnlyTodaysLatestStockRow) {
    plant.exec(
        "insert into vorna_pcp.lote_entrada (id_lote_entrada, numero_caixa, "
        "reprocessamento, cancelado) values (400, 'CX400', 1, 1)");
    plant.exec(
        "insert into vorna_pcp.conta_corrente_lote (id_conta_corrente_lote, "
        "id_lote_entrada, data_criacao) values (1, 400, sysdate - 1)");
    plant.exec(
        "insert into vorna_pcp.conta_corrente_lote (id_conta_corrente_lote, "
        "id_lote_entrada, data_criacao) values (2, 400, sysdate)");
    plant.exec(
        "insert into vorna_pcp.conta_corrente_lote (id_conta_corrente_lote, "
        "id_lote_entrada, data_criacao) values (3, 400, sysdate)");
    plant.exec(
        "insert into vorna_pcp.conta_corrente_lote (id_conta_corrente_lote, "
        "id_lote_entrada, data_criacao) values (4, 401, sysdate)");
    labels::TEtiqueta etq;
    etq.reprocessamento = 1;
    etq.idLoteAnteriorRep = db::Value(400.0);
    labels::TGeraEtiquetaTesteira job(etq, false);

    job.cancelarImpressao("02-Layout não encontrado");
    job.cancelarImpressao("04-Falha na impressão");  // the same label's second undo

    EXPECT_EQ(plant
                  .scalar("select reprocessamento || '/' || cancelado "
                          "from vorna_pcp.lote_entrada where id_lote_entrada = 400")
                  .asString(),
              "0/0");
    EXPECT_EQ(count("select count(*) from vorna_pcp.conta_corrente_lote"), 3);
    EXPECT_EQ(count("select count(*) from vorna_pcp.conta_corrente_lote "
                    "where id_conta_corrente_lote = 3"),
              0);
}
