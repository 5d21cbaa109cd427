#pragma once

#include <map>
#include <optional>

#include "framework/DatasetTableModel.h"
#include "screens/FaixaInteira.h"

namespace screens {

// A grid model whose number columns take whole numbers of a range: a typed
// text outside it is refused with its message, and the cell keeps its value.
class InteirosTableModel : public framework::DatasetTableModel {
    Q_OBJECT
public:
    using DatasetTableModel::DatasetTableModel;

    void setFaixa(int column, const FaixaInteira& faixa);

    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

signals:
    // A typed text was refused; the view stays on its cell.
    void entradaRecusada();

protected:
    // The typed text of a cell as the number to store; a text its column's
    // range refuses gives nothing. A column without a range takes any number.
    std::optional<double> numeroDigitado(int column, const QVariant& value);

private:
    std::map<int, FaixaInteira> faixas_;
};

}  // namespace screens
