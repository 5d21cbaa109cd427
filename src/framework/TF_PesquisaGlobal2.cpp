#include "framework/TF_PesquisaGlobal2.h"

#include "framework/ClauseMarkers.h"

namespace framework {

const std::vector<std::string>& TF_PesquisaGlobal2::operadores() {
    static const std::vector<std::string> names = {"Contendo", "Iniciado", "Finalizado", "=", "<",
                                                   "<=",       ">",        ">=",         "<>"};
    return names;
}

TF_PesquisaGlobal2::TF_PesquisaGlobal2(QWidget* parent)
    : PesquisaPorCampo({"TF_PesquisaGlobal2", operadores(), QSize(705, 440), false}, parent) {}

db::Value TF_PesquisaGlobal2::Open(const std::string& sql, int ResultField, int DefaultField,
                                   int DefaultOperator, pgStyle Style) {
    return abrir(
        {"SELECT * FROM (", sql, ")", std::string(kWhereMarker), std::string(kOrderByMarker)},
        ResultField, DefaultField, DefaultOperator, Style);
}

}  // namespace framework
