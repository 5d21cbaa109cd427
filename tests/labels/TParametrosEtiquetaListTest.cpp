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
