#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "JobPlant.h"
#include "labels/engine/TGeraEtiquetaTesteira.h"

namespace {

// The demo plant's shelves: product 4 on shelf 1 (aisle 10, slots 11-13) and
// shelf 2 (aisle 5, slots 21-23); loose shelf 3 (slots 31-33). Positions 1-3.
class AtualizarPrateleira : public ::testing::Test {
protected:
    void addLot(int id, const std::string& box) {
        plant.exec(
            "insert into vorna_pcp.lote_entrada (id_lote_entrada, numero_caixa, "
            "sequencial_produto) values (" +
            std::to_string(id) + ", '" + box + "', 4)");
    }

    // Places box `box` (a new lot `id`) and returns the slot that took it, or 0.
    int place(int id, const std::string& box, const std::string& kind = "P") {
        addLot(id, box);
        labels::TEtiqueta etq;
        etq.tipoPrateleira = kind;
        etq.sequencialProduto = 4;
        etq.numeroCaixa = box;
        labels::TGeraEtiquetaTesteira job(etq, false);
        EXPECT_TRUE(job.atualizarPrateleira());
        return slotOf(id);
    }

    int slotOf(int lot) {
        db::Value slot = plant.scalar(
            "select id_item_prateleira from vorna_pcp.item_prateleira where id_lote_entrada = " +
            std::to_string(lot));
        return slot.isEmpty() ? 0 : static_cast<int>(slot.asInteger());
    }

    int occupiedSlots() {
        return static_cast<int>(plant
                                    .scalar("select count(*) from vorna_pcp.item_prateleira "
                                            "where id_lote_entrada is not null")
                                    .asInteger());
    }

    JobPlant plant;
};

}  // namespace

TEST_F(AtualizarPrateleira, FillsProductShelvesByPositionThenLowestFreePositionOnceFull) {
    // Next position in aisle order until a shelf's last slot is taken, then
    // each shelf's lowest free position; the seventh box finds no slot.
    const std::vector<int> expected = {21, 22, 23, 11, 12, 13, 0};
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(place(100 + static_cast<int>(i), "CX" + std::to_string(i)), expected[i]);
    }
}

TEST_F(AtualizarPrateleira, FullShelfTakesEachShelfsLowestFreePositionInAisleOrder) {
    addLot(90, "CHEIA");
    plant.exec(
        "update vorna_pcp.item_prateleira set id_lote_entrada = 90 "
        "where id_item_prateleira = 13");
    EXPECT_EQ(place(101, "A1"), 21);  // both shelves offer position 1: aisle 5 first
    EXPECT_EQ(place(102, "A2"), 22);  // shelf 2 offers position 2, shelf 1 position 1
    EXPECT_EQ(place(103, "A3"), 23);
    EXPECT_EQ(place(104, "A4"), 11);
}

TEST_F(AtualizarPrateleira, LooseOtherKindsAndUnknownBoxes) {
    EXPECT_EQ(place(101, "SOLTA", "A"), 31);
    EXPECT_EQ(place(102, "NADA", "X"), 0);
    EXPECT_EQ(occupiedSlots(), 1);

    labels::TEtiqueta etq;
    etq.tipoPrateleira = "P";
    etq.sequencialProduto = 4;
    etq.numeroCaixa = "SEM-LOTE";
    labels::TGeraEtiquetaTesteira job(etq, false);
    EXPECT_TRUE(job.atualizarPrateleira());
    EXPECT_EQ(occupiedSlots(), 1);
}

TEST_F(AtualizarPrateleira, AmbiguousBoxUndoesTheLabelAndReturnsFalse) {
    addLot(101, "DUPLA");
    addLot(102, "DUPLA");
    labels::TEtiqueta etq;
    etq.tipoPrateleira = "P";
    etq.sequencialProduto = 4;
    etq.numeroCaixa = "DUPLA";
    etq.geraLoteEntrada = true;
    etq.atualizaPrateleira = true;
    labels::TGeraEtiquetaTesteira job(etq, false);
    job.etiqueta.idLoteEntradaGerado = db::Value(102);

    EXPECT_FALSE(job.atualizarPrateleira());
    EXPECT_EQ(occupiedSlots(), 0);
    EXPECT_EQ(
        plant.scalar("select count(*) from vorna_pcp.lote_entrada where id_lote_entrada = 102")
            .asInteger(),
        0);
    const std::string motivo = plant
                                   .scalar(
                                       "select motivo from vorna_pcp.lote_entrada_cancelado "
                                       "where id_lote_entrada = 102")
                                   .asString();
    EXPECT_EQ(motivo.rfind("01-ORA-01427", 0), 0u) << motivo;
}
