#include "screens/LinhaNovaTableModel.h"

#include <utility>

#include "framework/HandlerGuard.h"

namespace screens {

void LinhaNovaTableModel::anexarLinha() {
    linhaNovaDigitada_ = false;
    framework::runGuarded([this] { dataset().append(); });
    refresh();
}

bool LinhaNovaTableModel::linhaNovaIntocada() const {
    return appending() && !linhaNovaDigitada_;
}

bool LinhaNovaTableModel::appending() const {
    return dataset().state() == db::Dataset::State::Insert;
}

bool LinhaNovaTableModel::isNewRow(const QModelIndex& index) const {
    return appending() && index.row() == dataset().recordCount();
}

int LinhaNovaTableModel::rowCount(const QModelIndex& parent) const {
    return DatasetTableModel::rowCount(parent) + (!parent.isValid() && appending() ? 1 : 0);
}

QVariant LinhaNovaTableModel::data(const QModelIndex& index, int role) const {
    if (!isNewRow(index))
        return DatasetTableModel::data(index, role);
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    const auto& column = columns().at(static_cast<size_t>(index.column()));
    const db::Field& field = dataset().fieldByName(column.fieldName);
    return framework::displayText(field.value(), field.type());
}

bool LinhaNovaTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    const bool editing = dataset().state() == db::Dataset::State::Edit;
    if (role != Qt::EditRole || !(editing || isNewRow(index)))
        return InteirosTableModel::setData(index, value, role);
    if (isNewRow(index) && !std::exchange(linhaNovaDigitada_, true))
        emit linhaNovaDigitada();
    const std::optional<double> numero = numeroDigitado(index.column(), value);
    if (!numero)
        return false;
    bool stored = false;
    framework::runGuarded([&] {
        const auto& column = columns().at(static_cast<size_t>(index.column()));
        dataset().fieldByName(column.fieldName).setValue(*numero);
        stored = true;
        dataset().post();
    });
    mostrarLinha(index.row());
    return stored;
}

// Only values changed, whether the post took the row or not: a reset would
// drop the editor that is handing its value over, before the view closes it
// and moves on.
void LinhaNovaTableModel::mostrarLinha(int row) {
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

}  // namespace screens
