#pragma once

#include "framework/PesquisaPorCampo.h"

namespace framework {

// The field search with "&Pesquisar" in its search panel.
class TF_PesquisaGlobal2 : public PesquisaPorCampo {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal2(QWidget* parent = nullptr);

    // The value of field ResultField (1-based) of the chosen row, or null.
    db::Value Open(const std::string& sql, int ResultField, int DefaultField, int DefaultOperator,
                   pgStyle Style);

    // "Contendo", "Iniciado", "Finalizado", "=", "<", "<=", ">", ">=", "<>".
    static const std::vector<std::string>& operadores();
};

}  // namespace framework
