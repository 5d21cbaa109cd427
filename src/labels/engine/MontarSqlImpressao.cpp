#include "db/Query.h"
#include "labels/engine/TGeraEtiquetaTesteira.h"

namespace labels {

std::string TGeraEtiquetaTesteira::montarSqlImpressao(double idLayout, db::Query& dados,
                                                      const std::string& base) {
    db::Query campos(dataBaseNameThread);
    campos.sql().add(
        "SELECT /*PRG #8214*/ r.ordem ordem_registro       , l.ID_LAYOUT_EXP_CAMPO       , "
        "l.ID_LAYOUT_EXP_REGISTRO       , l.ORDEM       , l.TIPO       , l.FORMATO       , "
        "l.TAMANHO       , l.CONTEUDO       , l.NOME       , l.ELIMINA_ESPACO_VAZIO       , "
        "r.FIXO    FROM VORNA_VEN.LAYOUT_EXP_CAMPO l,         vorna_ven.layout_exp_registro r   "
        "WHERE l.id_layout_exp_registro = r.id_layout_exp_registro     AND r.id_layout_exp = "
        ":id_layout_exp   ORDER BY r.ordem, l.ordem");
    campos.paramByName("id_layout_exp").setAsFloat(idLayout);
    campos.open();

    std::string sqlImpressao;
    for (campos.first(); !campos.eof(); campos.next())
        montarCampoLayout(campos, dados, sqlImpressao);
    if (sqlImpressao.empty())
        return "SELECT NULL LINHA FROM (" + base + ")";
    return sqlImpressao + "   FROM (" + base + ")";
}

}  // namespace labels
