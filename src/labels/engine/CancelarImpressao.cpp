#include "db/Command.h"
#include "db/FieldType.h"
#include "db/SameName.h"
#include "labels/engine/TGeraEtiquetaTesteira.h"

namespace labels {

namespace {

void setNumber(db::Command& command, std::string_view name, const db::Value& value) {
    for (db::Param& param : command.params()) {
        if (db::sameName(param.name(), name)) {
            param.setType(db::FieldType::Float);
            param.setValue(value);
        }
    }
}

void liberarPrateleira(const std::string& database, const db::Value& idLoteEntrada) {
    db::Command command(database);
    command.sql().add(" UPDATE /*PRG #8214*/ vorna_pcp.item_prateleira ");
    command.sql().add("    SET id_lote_entrada = null ");
    command.sql().add("  WHERE id_lote_entrada = :id_lote_entrada ");
    setNumber(command, "id_lote_entrada", idLoteEntrada);
    command.execute();
}

void excluirLoteEntrada(const std::string& database, const db::Value& idLoteEntrada,
                        const std::string& motivo) {
    db::Command command(database);
    command.sql().add("begin /*PRG #8214*/");
    command.sql().add("  vorna_pcp.pkg_lote_entrada.v_cancelando_impressao ::= 1;");
    command.sql().add("  vorna_pcp.pkg_lote_entrada.v_motivo_nao_impressao ::= :motivo;");
    command.sql().add("  begin");
    command.sql().add("    delete vorna_pcp.lote_entrada");
    command.sql().add("    where id_lote_entrada = :id_lote_entrada ;");
    command.sql().add("    vorna_pcp.pkg_lote_entrada.v_cancelando_impressao ::= 0;");
    command.sql().add("  exception when others then");
    command.sql().add("    vorna_pcp.pkg_lote_entrada.v_cancelando_impressao ::= 0;");
    command.sql().add("    raise;");
    command.sql().add("  end;");
    command.sql().add("end;");
    command.paramByName("motivo").setAsString(motivo);
    setNumber(command, "id_lote_entrada", idLoteEntrada);
    command.execute();
}

void reverterReprocessamento(const std::string& database, const db::Value& idLoteAnterior) {
    db::Command command(database);
    command.sql().add("BEGIN /*PRG #8214*/");
    command.sql().add("  UPDATE VORNA_PCP.LOTE_ENTRADA ");
    command.sql().add("     SET REPROCESSAMENTO = 0,");
    command.sql().add("         CANCELADO = 0");
    command.sql().add("   WHERE ID_LOTE_ENTRADA = :id_lote_entrada;");
    command.sql().add("  DELETE FROM vorna_pcp.conta_corrente_lote cc");
    command.sql().add("   WHERE cc.id_conta_corrente_lote = ");
    command.sql().add("         (SELECT MAX(cc2.id_conta_corrente_lote)");
    command.sql().add("            FROM vorna_pcp.conta_corrente_lote cc2");
    command.sql().add("           WHERE cc2.id_lote_entrada = :id_lote_entrada");
    command.sql().add(
        "             AND cc2.data_criacao BETWEEN trunc(SYSDATE) AND (trunc(SYSDATE)+0.99999));");
    command.sql().add("END;");
    setNumber(command, "id_lote_entrada", idLoteAnterior);
    command.execute();
}

void confirmar(const std::string& database) {
    db::Command command(database);
    command.sql().add("Begin     ");
    command.sql().add("  commit; ");
    command.sql().add("End;      ");
    command.execute();
}

}  // namespace

void TGeraEtiquetaTesteira::cancelarImpressao(const std::string& motivo) {
    // A failure path may ask twice for one label; a second revert of a
    // reprocessing would delete another, legitimate stock-account row.
    if (etiquetaDesfeita_)
        return;
    etiquetaDesfeita_ = true;
    bool executou = false;
    if (etiqueta.atualizaPrateleira) {
        liberarPrateleira(dataBaseNameThread, etiqueta.idLoteEntradaGerado);
        executou = true;
    }
    // Only a lot of this label: an older one belongs to a box already printed.
    if (etiqueta.geraLoteEntrada && !etiqueta.idLoteEntradaGerado.isEmpty()) {
        excluirLoteEntrada(dataBaseNameThread, etiqueta.idLoteEntradaGerado, motivo);
        executou = true;
    }
    if (etiqueta.reprocessamento == 1) {
        reverterReprocessamento(dataBaseNameThread, etiqueta.idLoteAnteriorRep);
        executou = true;
    }
    if (executou)
        confirmar(dataBaseNameThread);
}

}  // namespace labels
