#include "plant/VolumeData.h"

#include <gtest/gtest.h>

#include "PlantFile.h"
#include "db/Exceptions.h"
#include "plant/DemoData.h"
#include "plant/PlantSchema.h"
#include "plant/PlantSequences.h"

namespace {

constexpr double kToday = 45500;

class VolumeData : public ::testing::Test {
protected:
    void SetUp() override {
        plant::createOrUpgradePlantSchema(file.db());
        plant::loadDemoData(file.db(), kToday);
        demoPrelabels = file.scalar("SELECT COUNT(*) FROM PRE_ETIQUETA");
    }

    PlantFile file;
    long long demoPrelabels = 0;
};

TEST_F(VolumeData, AddsPrelabelsSpreadOverThePastYearMostlyConsumed) {
    plant::addPrelabels(file.db(), 12000, kToday + 0.5);
    const std::string added = "FROM PRE_ETIQUETA e WHERE ID_PRE_ETIQUETA > 16";
    EXPECT_EQ(file.scalar("SELECT COUNT(*) " + added), 12000);
    EXPECT_EQ(file.scalar("SELECT COUNT(*) " + added +
                          " AND EXISTS (SELECT 1 FROM PRODUCAO_AUTOMATICA a JOIN LOTE_ENTRADA l "
                          "ON l.ID_LOTE_ENTRADA = a.ID_LOTE_ENTRADA "
                          "WHERE a.ID_PRE_ETIQUETA = e.ID_PRE_ETIQUETA)"),
              10800);
    EXPECT_GE(file.real("SELECT MIN(DATA_CRIACAO) " + added), kToday - 365);
    EXPECT_LT(file.real("SELECT MAX(DATA_CRIACAO) " + added), kToday);
    // Every month of the year gets its share.
    EXPECT_EQ(file.scalar("SELECT COUNT(*) FROM (SELECT CAST((DATA_CRIACAO - 45135) / 30.5 AS "
                          "INTEGER) m, COUNT(*) n " +
                          added + " GROUP BY m HAVING n BETWEEN 900 AND 1100)"),
              12);
    EXPECT_EQ(file.scalar("SELECT COUNT(*) FROM (SELECT DISTINCT ID_LINHA_PRODUCAO, "
                          "SEQUENCIAL_PRODUTO " +
                          added + ")"),
              file.scalar("SELECT COUNT(*) FROM (SELECT DISTINCT t.ID_LINHA_PRODUCAO, "
                          "i.SEQUENCIAL_PRODUTO FROM TABELA_PCP t JOIN ITEM_TABELA_PCP i "
                          "ON i.ID_TABELA_PCP = t.ID_TABELA_PCP)"));
    EXPECT_EQ(file.scalar("PRAGMA foreign_key_check"), 0);
}

TEST_F(VolumeData, RefusesIdsThatWouldReachTheSequences) {
    file.exec(
        "INSERT INTO PRE_ETIQUETA (ID_PRE_ETIQUETA, DATA_CRIACAO, ID_LINHA_PRODUCAO) "
        "VALUES (" +
        std::to_string(plant::kPreLabelIdStart - 10) + ", 45000, 1)");
    EXPECT_THROW(plant::addPrelabels(file.db(), 10, kToday), db::GeneralError);
    EXPECT_EQ(file.scalar("SELECT COUNT(*) FROM PRE_ETIQUETA"), demoPrelabels + 1);
    plant::addPrelabels(file.db(), 9, kToday);
    EXPECT_EQ(file.scalar("SELECT MAX(ID_PRE_ETIQUETA)"
                          " FROM PRE_ETIQUETA"),
              plant::kPreLabelIdStart - 1);
}

}  // namespace
