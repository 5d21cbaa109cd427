#include "screens/InteirosTableModel.h"

#include "db/NumberText.h"
#include "framework/HandlerGuard.h"

namespace screens {

void InteirosTableModel::setFaixa(int column, const FaixaInteira& faixa) {
    faixas_.insert_or_assign(column, faixa);
}

std::optional<double> InteirosTableModel::numeroDigitado(int column, const QVariant& value) {
    std::optional<double> numero;
    framework::runGuarded([&] {
        const auto faixa = faixas_.find(column);
        const std::string texto = value.toString().toStdString();
        numero = faixa == faixas_.end() ? db::strToFloat(texto)
                                        : static_cast<double>(faixa->second.ler(value.toString()));
    });
    if (!numero)
        emit entradaRecusada();
    return numero;
}

bool InteirosTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || !faixas_.contains(index.column()))
        return DatasetTableModel::setData(index, value, role);
    const std::optional<double> numero = numeroDigitado(index.column(), value);
    return numero && DatasetTableModel::setData(index, *numero, role);
}

}  // namespace screens
