#include "framework/DBGrid.h"

#include <QHeaderView>

namespace framework {

DBGrid::DBGrid(db::Dataset& dataSet, std::vector<GridColumn> columns, QWidget* parent)
    : QTableView(parent), model_(new DatasetTableModel(dataSet, std::move(columns), this)) {
    setModel(model_);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setSelectionMode(QAbstractItemView::SingleSelection);
    verticalHeader()->setDefaultSectionSize(17);
    for (int i = 0; i < model_->columnCount(); ++i)
        setColumnWidth(i, model_->column(i).width);
    model_->linkView(*this);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &DBGrid::titleClicked);
}

int DBGrid::selectedIndex() const {
    return currentIndex().isValid() ? currentIndex().column() : 0;
}

void DBGrid::setSelectedIndex(int column) {
    const int row = currentIndex().isValid() ? currentIndex().row() : 0;
    setCurrentIndex(model_->index(row, column));
}

}  // namespace framework
