#include "framework/TF_PesquisaGlobal5.h"

#include <QLineEdit>
#include <QShowEvent>

#include "framework/ClauseMarkers.h"
#include "framework/DBGrid.h"
#include "framework/PainelPesquisa.h"
#include "framework/QuotedIdentifier.h"
#include "host/TextConversions.h"

namespace framework {

namespace {

bool isRowid(const std::string& fieldName) {
    return QString::fromStdString(fieldName).toUpper() == "ROWID";
}

}  // namespace

const std::vector<std::string>& TF_PesquisaGlobal5::operadores() {
    static const std::vector<std::string> names = {"Iniciado", "Finalizado", "Contendo", "=", "<",
                                                   "<=",       ">",          ">=",       "<>"};
    return names;
}

TF_PesquisaGlobal5::TF_PesquisaGlobal5(QWidget* parent)
    : PesquisaPorCampo({"TF_PesquisaGlobal5", operadores(), QSize(540, 438), true}, parent) {
    connect(&DBGrid1->columns(), &QAbstractItemModel::modelReset, this,
            &TF_PesquisaGlobal5::esconderRowid);
}

db::Value TF_PesquisaGlobal5::Open(const std::string& sql, int ResultField, int DefaultField,
                                   int DefaultOperator, pgStyle Style,
                                   const std::string& OrderField) {
    std::vector<std::string> statement = {"SELECT * FROM (", sql, ")", std::string(kWhereMarker),
                                          std::string(kOrderByMarker)};
    if (const std::string order = host::trim(OrderField); !order.empty())
        statement.push_back("ORDER BY " + quotedIdentifier(order));
    return abrir(std::move(statement), ResultField, DefaultField, DefaultOperator, Style);
}

void TF_PesquisaGlobal5::esconderRowid() {
    for (int i = 0; i < DBGrid1->columns().columnCount(); ++i)
        DBGrid1->setColumnHidden(i, isRowid(DBGrid1->columns().column(i).fieldName));
}

void TF_PesquisaGlobal5::prepararEstilo(pgStyle style) {
    style_ = style;
    if (style == pgStyle::pgWordSearch)
        Panel_Pesquisa->removerCampo("ROWID");
}

void TF_PesquisaGlobal5::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (style_ == pgStyle::pgWordSearch) {
        Panel_Pesquisa->Edit_Pesquisa->setFocus();
        Panel_Pesquisa->Edit_Pesquisa->selectAll();
    } else {
        DBGrid1->setFocus();
    }
}

// One row found is the user's choice; several bring the first one back.
void TF_PesquisaGlobal5::depoisDaPesquisa() {
    if (Query.isEmpty())
        return;
    Query.first();
    if (Query.recordCount() == 1)
        accept();
}

}  // namespace framework
