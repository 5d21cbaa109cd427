#pragma once

#include "framework/PesquisaPorCampo.h"

namespace framework {

// The field search with "&Localizar" in its toolbar: it starts in a given
// order, hides row identifiers and takes a search that finds one row at once.
class TF_PesquisaGlobal5 : public PesquisaPorCampo {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal5(QWidget* parent = nullptr);

    // The value of field ResultField (1-based) of the chosen row, or null.
    db::Value Open(const std::string& sql, int ResultField, int DefaultField, int DefaultOperator,
                   pgStyle Style, const std::string& OrderField);

    // "Iniciado", "Finalizado", "Contendo", "=", "<", "<=", ">", ">=", "<>".
    static const std::vector<std::string>& operadores();

protected:
    void depoisDaPesquisa() override;
    void prepararEstilo(pgStyle style) override;
    void showEvent(QShowEvent* event) override;

private:
    void esconderRowid();

    pgStyle style_ = pgStyle::pgWordSearch;
};

}  // namespace framework
