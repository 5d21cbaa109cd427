#include "plant/ServerPackages.h"

namespace plant {

namespace {

using db::Value;
using db::sqlite::Session;

const char* const kCancelandoImpressao = "VORNA_PCP.PKG_LOTE_ENTRADA.V_CANCELANDO_IMPRESSAO";
const char* const kMotivoNaoImpressao = "VORNA_PCP.PKG_LOTE_ENTRADA.V_MOTIVO_NAO_IMPRESSAO";
const char* const kRegistrarCancelamento = "VORNA_PCP.PKG_LOTE_ENTRADA.REGISTRAR_CANCELAMENTO";

// Run by the lot's delete trigger while a label undo deletes the lot: keeps
// the lot's box and the reason the label was not printed.
Value registrarCancelamento(Session& session, const std::vector<Value>& args) {
    requireArguments(kRegistrarCancelamento, args, 2);
    session.execute(
        "INSERT INTO vorna_pcp.lote_entrada_cancelado "
        "(id_lote_entrada, numero_caixa, motivo, data, usuario) "
        "VALUES (:1, :2, :3, SYSDATE, USER)",
        {args[0], args[1], session.packageVariable(kMotivoNaoImpressao)});
    return Value();
}

}  // namespace

void registerPkgLoteEntrada(db::sqlite::ServerObjects& objects) {
    objects.addPackageVariable(kCancelandoImpressao, Value(0));
    objects.addPackageVariable(kMotivoNaoImpressao, Value::null());
    objects.addRoutine(kRegistrarCancelamento, registrarCancelamento);
}

}  // namespace plant
