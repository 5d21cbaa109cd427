#include "plant/PendingInconsistencies.h"
#include "plant/ServerPackages.h"

namespace plant {

namespace {

using db::Value;
using db::sqlite::Session;

Value gravaInconsistencia(Session& session, const std::vector<Value>& args) {
    requireArguments("VORNA_FIS.PKG_INCONSISTENCIA_CONTABIL.GRAVA_INCONSISTENCIA", args, 0);
    for (const Inconsistency& inconsistency : pendingInconsistencies(session)) {
        session.execute(
            "INSERT INTO vorna_fis.inconsistencia_contabilizacao "
            "(codigo_empresa, data, chave, especie, documento, descricao_erro) "
            "VALUES (:1, :2, :3, :4, :5, :6)",
            std::vector<Value>(inconsistency.begin(), inconsistency.end()));
    }
    return Value();
}

Value zeraInconsistencia(Session& session, const std::vector<Value>& args) {
    requireArguments("VORNA_FIS.PKG_INCONSISTENCIA_CONTABIL.ZERA_INCONSISTENCIA", args, 0);
    clearPendingInconsistencies(session);
    return Value();
}

}  // namespace

void registerPkgInconsistenciaContabil(db::sqlite::ServerObjects& objects) {
    registerPendingInconsistencies(objects);
    objects.addRoutine("VORNA_FIS.PKG_INCONSISTENCIA_CONTABIL.GRAVA_INCONSISTENCIA",
                       gravaInconsistencia);
    objects.addRoutine("VORNA_FIS.PKG_INCONSISTENCIA_CONTABIL.ZERA_INCONSISTENCIA",
                       zeraInconsistencia);
}

}  // namespace plant
