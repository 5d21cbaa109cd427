#include <gtest/gtest.h>

#include "db/Exceptions.h"
#include "labels/zpl/TParametrosEtiquetaList.h"

TEST(TParametrosEtiquetaList, FindsTheFirstItemOfANameInAnyLetterCaseAccentsIncluded) {
    labels::TParametrosEtiquetaList lista;
    EXPECT_EQ(lista.Add("PEÇA", db::Value(1), db::FieldType::Integer), 0);
    EXPECT_EQ(lista.Add("peça", db::Value(2), db::FieldType::Integer), 1);

    ASSERT_NE(lista.Params("Peça"), nullptr);
    EXPECT_EQ(lista.Params("Peça"), lista.Items(0));
    EXPECT_EQ(lista.GetParam("PECA"), nullptr);
    EXPECT_THROW(lista.Get(2), db::GeneralError);
}

TEST(TParametrosEtiquetaList, MatchesNamesAsTheirUpperCaseAcrossAlphabets) {
    struct Case {
        const char* declarado;
        const char* procurado;
        bool encontra;
    };
    const Case casos[] = {
        {"NUMERO_CAIXA", "numero_caixa", true},
        {"id_idioma", "ID_IDIOMA", true},
        {"ıd_idioma", "ID_IDIOMA", true},
        {"ID_IDIOMA", "ıd_idioma", true},
        {"PEÇA", "peça", true},
        {"ID_IDIOMA", "ID_IDIOMAS", false},
        {"DATA", "DATA_", false},
    };
    for (const Case& caso : casos) {
        labels::TParametrosEtiquetaList lista;
        lista.Add(caso.declarado, db::Value(1), db::FieldType::Integer);
        EXPECT_EQ(lista.GetParam(caso.procurado) != nullptr, caso.encontra)
            << caso.declarado << " / " << caso.procurado;
    }
}
