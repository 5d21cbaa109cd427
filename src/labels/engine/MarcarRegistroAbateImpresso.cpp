#include <cmath>

#include "db/Command.h"
#include "labels/engine/TGeraEtiquetaTesteira.h"

namespace labels {

namespace {

void textoMarcacaoImpressa(db::Command& command) {
    command.sql().add("UPDATE VORNA_PEC.REGISTRO_ABATE  ");
    command.sql().add("   SET IMPRIMIU = 1  ");
    command.sql().add(" WHERE SUBSTR(CRACHA,1,4) = SUBSTR(:CRACHA,1,4) ");
    command.sql().add("   AND DATA_ABATE     = :DATA_ABATE  ");
    command.sql().add("   AND CODIGO_EMPRESA = :CODIGO_EMPRESA ");
}

void textoMarcacaoSegundaVia(db::Command& command) {
    command.sql().add("BEGIN ");
    command.sql().add("   UPDATE VORNA_PEC.REGISTRO_ABATE        ");
    command.sql().add("      SET SEGUNDA_VIA = 1,  ");
    command.sql().add("          USUARIO_SEGUNDA_VIA = TRIM(USER)  ");
    command.sql().add("    WHERE SUBSTR(CRACHA,1,4) = SUBSTR(:CRACHA,1,4)");
    command.sql().add("      AND DATA_ABATE     = :DATA_ABATE  ");
    command.sql().add("      AND CODIGO_EMPRESA = :CODIGO_EMPRESA ");
    command.sql().add("      AND NVL(IMPRIMIU,0) = 1; ");
    command.sql().add("    IF SQL%NOTFOUND THEN ");
    command.sql().add("       UPDATE VORNA_PEC.REGISTRO_ABATE ");
    command.sql().add("          SET IMPRIMIU = 1 ");
    command.sql().add("        WHERE SUBSTR(CRACHA,1,4) = SUBSTR(:CRACHA,1,4) ");
    command.sql().add("          AND DATA_ABATE     = :DATA_ABATE ");
    command.sql().add("          AND CODIGO_EMPRESA = :CODIGO_EMPRESA; ");
    command.sql().add("    END IF; ");
    command.sql().add("END; ");
}

}  // namespace

void TGeraEtiquetaTesteira::marcarRegistroAbateImpresso(TEtiqueta etq) {
    db::Command command(dataBaseNameThread);
    if (etq.seta2ViaImpressa)
        textoMarcacaoSegundaVia(command);
    else
        textoMarcacaoImpressa(command);
    command.params().setAll("CRACHA", db::Value(etq.cracha));
    // Bound as a date: the time of day does not take part.
    command.params().setAll("DATA_ABATE",
                            db::Value(db::DateTime{std::trunc(etq.dataAbate.asDateTime())}));
    command.params().setAll("CODIGO_EMPRESA", db::Value(etq.codigoEmpresa.asFloat()));
    command.execute();
}

}  // namespace labels
