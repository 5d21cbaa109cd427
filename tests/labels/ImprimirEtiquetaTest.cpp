#include <cstdlib>
#include <string>

#include "RenderFixture.h"
#include "db/Exceptions.h"
#include "db/Query.h"

namespace {

class ImprimirEtiqueta : public RenderFixture {
protected:
    ImprimirEtiqueta() { setenv("ClientName", "BALANCA01", 1); }
    ~ImprimirEtiqueta() override { unsetenv("ClientName"); }

    void criarLayoutZpl(int id, const std::string& sql, const std::string& zpl) {
        plant.exec(
            "insert into vorna_ven.layout_exp (id_layout_exp, descricao, sql, ativo, "
            "novo_layout, layout_etiqueta) values (" +
            std::to_string(id) + ", 'Teste', '" + sql + "', 1, 1, '" + zpl + "')");
    }
};

}  // namespace

TEST_F(ImprimirEtiqueta, PrintsTheDemoProductPreLabelThroughItsZplLayout) {
    labels::TGeraEtiquetaTesteira job(novaEtiqueta(), false);

    EXPECT_TRUE(job.imprimirEtiqueta(false));

    EXPECT_TRUE(job.etiquetaImpressa);
    const auto etiquetas = recebidas(1);
    ASSERT_EQ(etiquetas.size(), 1u);
    EXPECT_NE(etiquetas[0].find("^FDPicanha bovina resfriada^FS"), std::string::npos);
    EXPECT_NE(etiquetas[0].find("^BCN,120,Y,N,N^FD6^FS"), std::string::npos);
    EXPECT_EQ(etiquetas[0].find("<<"), std::string::npos);
    EXPECT_TRUE(mensagens().empty());
}

TEST_F(ImprimirEtiqueta, AnInternalLabelGetsTheProductAsCompanyTheCopiesAndItsExtraParameters) {
    criarLayoutZpl(93, "SELECT :EMPRESA || ''/'' || :REPRESENTANTE || ''/'' || :EXTRA V FROM DUAL",
                   "<<V>>");
    db::Query adicionais("Data_Base");
    adicionais.setText("SELECT 'EXTRA' PARAMETRO, 'x' VALOR FROM DUAL");
    adicionais.open();
    labels::TEtiqueta etq = novaEtiqueta();
    etq.idLayoutImpressao = 93;
    etq.codigoProduto = "P001";
    etq.qtdEtiquetas = 5;
    etq.Q_ParametrosAdicionais = &adicionais;
    labels::TGeraEtiquetaTesteira job(etq, true);

    EXPECT_TRUE(job.imprimirEtiqueta(false));

    EXPECT_EQ(recebidas(1), std::vector<std::string>{"P001/5/x\r\n"});
}

TEST_F(ImprimirEtiqueta, ASecondaryLayoutWhoseWholePartIsZeroPrintsNothingAndSucceeds) {
    labels::TEtiqueta etq = novaEtiqueta();
    etq.idLayoutImpressaoSecundaria = 0.9;
    labels::TGeraEtiquetaTesteira job(etq, false);

    EXPECT_TRUE(job.imprimirEtiqueta(true));

    EXPECT_FALSE(job.etiquetaImpressa);
    EXPECT_EQ(printer.storedCount(), 0u);
}

TEST_F(ImprimirEtiqueta, AMissingLayoutIsShownAndEndsTheJob) {
    labels::TEtiqueta etq = novaEtiqueta();
    etq.idLayoutImpressao = 77;
    labels::TGeraEtiquetaTesteira job(etq, false);

    EXPECT_THROW(job.imprimirEtiqueta(false), db::Abort);

    ASSERT_EQ(mensagens().size(), 1u);
    EXPECT_EQ(mensagens()[0].text, "Verifique a existência do Layout Informado(77)!");
    EXPECT_EQ(mensagens()[0].fontSize, 20);
}

TEST_F(ImprimirEtiqueta, AZplFailureIsShownAsItIsAndUndoesNothing) {
    criarLayoutZpl(93, "SELECT :NAO_PREVISTO V FROM DUAL", "<<V>>");
    labels::TEtiqueta etq = novaEtiqueta();
    etq.idLayoutImpressao = 93;
    labels::TGeraEtiquetaTesteira job(etq, false);
    criarLoteDaEtiqueta(job, 900);

    EXPECT_FALSE(job.imprimirEtiqueta(false));

    ASSERT_EQ(mensagens().size(), 1u);
    EXPECT_EQ(mensagens()[0].text,
              "Parâmetro (NAO_PREVISTO) informado no SQL do Layout de Etiqueta (93) não previsto "
              "na Rotina de Impressão");
    EXPECT_EQ(mensagens()[0].fontSize, 20);
    EXPECT_TRUE(motivosDesfeitos().empty());
}

TEST_F(ImprimirEtiqueta, AnInactiveZplLayoutStillPrints) {
    labels::TEtiqueta etq = novaEtiqueta();
    etq.idLayoutImpressao = 5;
    labels::TGeraEtiquetaTesteira job(etq, false);

    EXPECT_TRUE(job.imprimirEtiqueta(false));
    EXPECT_EQ(recebidas(1).size(), 1u);
}
