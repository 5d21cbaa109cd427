#include "framework/GridTableView.h"

#include <QHeaderView>

namespace framework {

GridTableView::GridTableView(db::Dataset& dataController, std::vector<GridColumn> columns,
                             QWidget* parent)
    : QTableView(parent), model_(new DatasetTableModel(dataController, std::move(columns), this)) {
    setModel(model_);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(19);
    for (int i = 0; i < model_->columnCount(); ++i) {
        setColumnWidth(i, model_->column(i).width);
        setColumnHidden(i, !model_->column(i).visible);
    }
    model_->linkView(*this);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
        pressedColumn_ = column;
        emit headerClicked(column);
        pressedColumn_ = -1;
    });
}

}  // namespace framework
