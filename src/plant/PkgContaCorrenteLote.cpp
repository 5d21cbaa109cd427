#include "plant/ServerPackages.h"

namespace plant {

namespace {

constexpr size_t kArguments = 17;

}  // namespace

// The arguments in order: lot, invoice, invoice item, sales order, order
// item, pallet, product, stock location, box number, production date, weight,
// originating lot, movement type, movement kind, remark, entry ("E") or exit
// ("S"), reversal flag.
void registerPkgContaCorrenteLote(db::sqlite::ServerObjects& objects) {
    objects.addRoutine(
        "VORNA_PCP.PKG_CONTA_CORRENTE_LOTE.INCLUIR",
        [](db::sqlite::Session& session, const std::vector<db::Value>& args) {
            requireArguments("VORNA_PCP.PKG_CONTA_CORRENTE_LOTE.INCLUIR", args, kArguments);
            session.execute(
                "INSERT INTO vorna_pcp.conta_corrente_lote"
                " (id_lote_entrada, id_nota_fiscal, id_item_nota_fiscal, id_ordem_venda,"
                "  sequencial_pedido, id_pallet, sequencial_produto, codigo_almoxarifado,"
                "  numero_caixa, data_producao, peso, id_lote_entrada_origem, tipo_movimento,"
                "  especie_movimento, observacao, entrada_saida, estorno,"
                "  data_criacao, usuario_criacao)"
                " VALUES (:1, :2, :3, :4, :5, :6, :7, :8, :9, :10, :11, :12, :13, :14, :15,"
                "         :16, :17, SYSDATE, USER)",
                args);
            return db::Value();
        });
}

}  // namespace plant
