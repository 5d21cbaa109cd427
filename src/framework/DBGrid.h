#pragma once

#include <QTableView>

#include "framework/DatasetTableModel.h"

namespace framework {

// The plain data grid: columns with a title, a width and a field, over the
// dataset of its data source; the current row follows the dataset's cursor.
class DBGrid : public QTableView {
    Q_OBJECT
public:
    DBGrid(db::Dataset& dataSet, std::vector<GridColumn> columns, QWidget* parent = nullptr);

    DatasetTableModel& columns() const { return *model_; }
    db::Dataset& dataSet() const { return model_->dataset(); }
    int selectedIndex() const;
    void setSelectedIndex(int column);

signals:
    // A click on a column title.
    void titleClicked(int column);

private:
    DatasetTableModel* model_;
};

}  // namespace framework
