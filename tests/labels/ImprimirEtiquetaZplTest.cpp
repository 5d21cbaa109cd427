#include <cstdlib>
#include <string>

#include "RenderFixture.h"
#include "db/Exceptions.h"
#include "labels/zpl/U_EtiquetaZPL.h"

namespace {

class ImprimirEtiquetaZpl : public RenderFixture {
protected:
    ImprimirEtiquetaZpl() {
        setenv("ClientName", "BALANCA01", 1);
        parametros.Add("NUMERO_CAIXA", db::Value("CX1"), db::FieldType::String);
    }
    ~ImprimirEtiquetaZpl() override { unsetenv("ClientName"); }

    void criarLayout(const std::string& sql, const std::string& zpl203,
                     const std::string& zpl300 = "R300", const std::string& zpl600 = "R600") {
        plant.exec(
            "insert into vorna_ven.layout_exp (id_layout_exp, descricao, sql, ativo, "
            "novo_layout, layout_etiqueta, layout_etiqueta_300dpi, layout_etiqueta_600dpi) "
            "values (90, 'Teste', " +
            literal(sql) + ", 1, 1, " + literal(zpl203) + ", " + literal(zpl300) + ", " +
            literal(zpl600) + ")");
    }

    static std::string literal(const std::string& text) {
        if (text.empty())
            return "null";
        std::string quoted = "'";
        for (char c : text)
            quoted += c == '\'' ? std::string("''") : std::string(1, c);
        return quoted + "'";
    }

    bool imprimir(const std::string& resolucao = "", const std::string& sqlSubstituto = "") {
        return labels::imprimirEtiquetaZPL(parametros, printer.address(), sqlSubstituto, 90,
                                           resolucao);
    }

    std::string erroAoImprimir(const std::string& resolucao = "",
                               const std::string& sqlSubstituto = "") {
        try {
            imprimir(resolucao, sqlSubstituto);
        } catch (const db::GeneralError& erro) {
            return erro.what();
        }
        return "no error";
    }

    labels::TParametrosEtiquetaList parametros;
};

}  // namespace

TEST_F(ImprimirEtiquetaZpl, PicksTheTextOfTheStationsResolution) {
    criarLayout("SELECT :NUMERO_CAIXA CAIXA FROM DUAL", "R203 <<CAIXA>>", "R300 <<CAIXA>>",
                "R600 <<CAIXA>>");
    struct Caso {
        const char* estacao;
        const char* esperado;
    };
    // BALANCA05 has an empty code; balanca06 is stored in lower case and so never found.
    const Caso casos[] = {{"BALANCA01", "R203 CX1\r\n"},
                          {"BALANCA02", "R300 CX1\r\n"},
                          {"BALANCA03", "R600 CX1\r\n"},
                          {"BALANCA06", "R203 CX1\r\n"},
                          {"SEM_BALANCA", "R203 CX1\r\n"}};
    for (const Caso& caso : casos) {
        setenv("ClientName", caso.estacao, 1);
        ASSERT_TRUE(imprimir()) << caso.estacao;
    }
    const auto etiquetas = recebidas(std::size(casos));
    ASSERT_EQ(etiquetas.size(), std::size(casos));
    for (size_t i = 0; i < std::size(casos); ++i)
        EXPECT_EQ(etiquetas[i], casos[i].esperado) << casos[i].estacao;
}

TEST_F(ImprimirEtiquetaZpl, AnUnknownResolutionSendsNothingButStillRecordsTheUse) {
    criarLayout("SELECT :NUMERO_CAIXA CAIXA FROM DUAL", "R203 <<CAIXA>>");
    setenv("ClientName", "BALANCA05", 1);
    EXPECT_TRUE(imprimir());
    EXPECT_TRUE(imprimir("9"));
    EXPECT_FALSE(plant
                     .scalar("select data_utilizacao from vorna_ven.layout_exp "
                             "where id_layout_exp = 90")
                     .isNull());
    EXPECT_EQ(printer.storedCount(), 0u);
}

TEST_F(ImprimirEtiquetaZpl, FillsMarkersOfTheColumnsSpelledExactlyInAnyCase) {
    criarLayout("SELECT 12 PESO, NULL VAZIO, '41004200' U1, '4100420' U2, '41' U3 FROM DUAL",
                "<<PESO>>|<<peso>>|[<<VAZIO>>]|<<UNICODE U1>>|<<UNICODE U2>>|[<<UNICODE U3>>]|"
                "<<NADA>>|<<PESO|PESO>>",
                "<<peso>> <<unicode U1>>");
    ASSERT_TRUE(imprimir("1"));
    ASSERT_TRUE(imprimir("2"));
    const auto etiquetas = recebidas(2);
    ASSERT_EQ(etiquetas.size(), 2u);
    EXPECT_EQ(etiquetas[0], "12|12|[]|AB|A|[]|<<NADA>>|<<PESO|PESO>>\r\n");
    EXPECT_EQ(etiquetas[1], "<<peso>> <<unicode U1>>\r\n");
}

TEST_F(ImprimirEtiquetaZpl, SendsOneTextPerRowAndNothingForNoRow) {
    criarLayout(
        "SELECT N FROM (SELECT 1 N FROM DUAL UNION ALL SELECT 2 FROM DUAL "
        "UNION ALL SELECT 3 FROM DUAL) WHERE :NUMERO_CAIXA IS NOT NULL ORDER BY N",
        "^XA<<N>>^XZ");
    ASSERT_TRUE(imprimir());
    EXPECT_EQ(recebidas(3),
              (std::vector<std::string>{"^XA1^XZ\r\n", "^XA2^XZ\r\n", "^XA3^XZ\r\n"}));

    parametros.Get(0)->valor = db::Value::null();
    EXPECT_TRUE(imprimir());
    EXPECT_FALSE(printer.waitForStored(4, std::chrono::milliseconds(300)));
}

TEST_F(ImprimirEtiquetaZpl, BindsDeclaredItemsByNameInAnyCaseTheFirstOfTwinsWinning) {
    criarLayout("SELECT :numero_caixa || '/' || :Peso V FROM DUAL", "<<V>>");
    parametros.Add("PESO", db::Value(7.0), db::FieldType::Float);
    parametros.Add("peso", db::Value(8.0), db::FieldType::Float);
    parametros.Add("NAO_USADO", db::Value(), db::FieldType::Float);
    ASSERT_TRUE(imprimir());
    EXPECT_EQ(recebidas(1), std::vector<std::string>{"CX1/7\r\n"});
}

TEST_F(ImprimirEtiquetaZpl, RefusesWithTheLayoutsMessages) {
    EXPECT_EQ(erroAoImprimir(), "Layout Etiqueta (90) não localizado. Por favor verifique.");

    criarLayout("  ", "R203");
    EXPECT_EQ(erroAoImprimir(),
              "O campo Comando SQL do Layout Etiqueta (90) está vazio. Por favor verifique.");
    plant.exec(
        "update vorna_ven.layout_exp set sql = 'SELECT :NUMERO_CAIXA C FROM DUAL', "
        "layout_etiqueta = ' ' where id_layout_exp = 90");
    EXPECT_EQ(
        erroAoImprimir("1"),
        "O campo Código ZPL 203 dpi do Layout Etiqueta (90) está vazio. Por favor verifique.");
    plant.exec(
        "update vorna_ven.layout_exp set layout_etiqueta = 'R203', "
        "layout_etiqueta_600dpi = null where id_layout_exp = 90");
    EXPECT_EQ(
        erroAoImprimir("3"),
        "O campo Código ZPL 600 dpi do Layout Etiqueta (90) está vazio. Por favor verifique.");
    // The layout's own statement decides what the renderer declares, so a
    // replacement statement with another parameter is refused.
    EXPECT_EQ(erroAoImprimir("1", "SELECT :LOTE C FROM DUAL"),
              "Parâmetro (LOTE) informado no SQL do Layout de Etiqueta (90) não previsto na "
              "Rotina de Impressão");
    parametros.Add("LOTE", db::Value("doze"), db::FieldType::Float);
    EXPECT_EQ(erroAoImprimir("1", "SELECT :LOTE C FROM DUAL"),
              "Atenção Problemas no parâmetro LOTE com valor doze e tipo de dados 6");
    EXPECT_EQ(printer.storedCount(), 0u);
}

TEST_F(ImprimirEtiquetaZpl, AFailingStatementRaisesTheDatabaseError) {
    criarLayout("SELECT :NUMERO_CAIXA C FROM TABELA_INEXISTENTE", "<<C>>");
    EXPECT_THROW(imprimir(), db::DatabaseError);
}
