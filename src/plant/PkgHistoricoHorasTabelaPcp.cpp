#include "plant/ServerPackages.h"

namespace plant {

namespace {

using db::Value;
using db::sqlite::Session;

// An order is closed by its closing date; production control starts it by
// opening an hours interval, and pauses it by closing every interval.
Value situacaoTabelaPcp(Session& session, const std::vector<Value>& args) {
    requireArguments("VORNA_PCP.PKG_HISTORICO_HORAS_TABELA_PCP.SITUACAO_TABELA_PCP", args, 1);
    const db::StatementResult order = session.execute(
        "SELECT t.data_encerramento,"
        "       (SELECT COUNT(*) FROM vorna_pcp.historico_horas_tabela_pcp h"
        "         WHERE h.id_tabela_pcp = t.id_tabela_pcp) intervalos,"
        "       (SELECT COUNT(*) FROM vorna_pcp.historico_horas_tabela_pcp h"
        "         WHERE h.id_tabela_pcp = t.id_tabela_pcp AND h.data_fim IS NULL) abertos"
        "  FROM vorna_pcp.tabela_pcp t"
        " WHERE t.id_tabela_pcp = :1",
        {args[0]});
    if (order.rows.empty()) {
        return Value::null();
    }
    const std::vector<Value>& row = order.rows.front();
    if (!row[0].isEmpty()) {
        return Value("Finalizada");
    }
    if (row[2].asFloat() > 0) {
        return Value("Iniciada");
    }
    return Value(row[1].asFloat() > 0 ? "Pausada" : "Não iniciada");
}

}  // namespace

void registerPkgHistoricoHorasTabelaPcp(db::sqlite::ServerObjects& objects) {
    objects.addRoutine("VORNA_PCP.PKG_HISTORICO_HORAS_TABELA_PCP.SITUACAO_TABELA_PCP",
                       situacaoTabelaPcp);
}

}  // namespace plant
