#pragma once

#include "screens/InteirosTableModel.h"

namespace screens {

// A grid model whose dataset's row being appended shows as its last row and
// is typed into cell by cell: each cell posts at once, and a post the
// dataset refuses keeps the row open for the next cell, as the entry grids
// of the quantity and pieces tables work.
class LinhaNovaTableModel : public InteirosTableModel {
    Q_OBJECT
public:
    using InteirosTableModel::InteirosTableModel;

    // Starts a new row at the end, which counts as untouched until a text is
    // typed into one of its cells.
    void anexarLinha();
    // The dataset is appending a row nobody has typed into: the grid's line
    // for a new row, not yet a row of the list.
    bool linhaNovaIntocada() const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

signals:
    // The first text was typed into the new row, accepted or not.
    void linhaNovaDigitada();

private:
    bool appending() const;
    bool isNewRow(const QModelIndex& index) const;
    void mostrarLinha(int row);

    bool linhaNovaDigitada_ = false;
};

}  // namespace screens
