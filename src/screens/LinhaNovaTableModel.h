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

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

private:
    bool appending() const;
    bool isNewRow(const QModelIndex& index) const;
};

}  // namespace screens
