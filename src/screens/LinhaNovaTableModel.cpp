#include "screens/LinhaNovaTableModel.h"

#include "framework/HandlerGuard.h"

namespace screens {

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
    refresh();
    return stored;
}

}  // namespace screens
