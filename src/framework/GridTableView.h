#pragma once

#include <QTableView>

#include "framework/DatasetTableModel.h"

namespace framework {

// The grid table view of the component suite: columns with a caption, a
// width, a field, a visible flag and a sort order, over the dataset of its
// data controller. Its objectName is the view's name.
class GridTableView : public QTableView {
    Q_OBJECT
public:
    GridTableView(db::Dataset& dataController, std::vector<GridColumn> columns,
                  QWidget* parent = nullptr);

    DatasetTableModel& columns() const { return *model_; }
    db::Dataset& dataController() const { return model_->dataset(); }
    // The column whose header is being clicked; -1 outside a click.
    int pressedColumn() const { return pressedColumn_; }
    // The banded view prints only its visible columns.
    virtual bool banded() const { return false; }

signals:
    // A click on a column header; pressedColumn() names it while this runs.
    void headerClicked(int column);

private:
    DatasetTableModel* model_;
    int pressedColumn_ = -1;
};

// The banded grid table view: the same columns, grouped under bands.
class GridBandedTableView : public GridTableView {
    Q_OBJECT
public:
    using GridTableView::GridTableView;
    bool banded() const override { return true; }
};

}  // namespace framework
