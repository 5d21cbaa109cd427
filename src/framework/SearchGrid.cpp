#include "framework/SearchGrid.h"

#include <QHeaderView>
#include <QTableView>

#include "framework/DatasetTableModel.h"

namespace framework {

namespace {

constexpr int kWidestFittedColumn = 300;

}  // namespace

void prepareSearchGrid(QTableView& grid) {
    if (auto* model = qobject_cast<DatasetTableModel*>(grid.model()))
        model->setReadOnly(true);
    grid.setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid.setSelectionBehavior(QAbstractItemView::SelectRows);
    grid.setSelectionMode(QAbstractItemView::SingleSelection);
    QFont bold = grid.horizontalHeader()->font();
    bold.setBold(true);
    grid.horizontalHeader()->setFont(bold);
    grid.horizontalHeader()->setSectionsClickable(true);
    grid.horizontalHeader()->setHighlightSections(true);
    grid.horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    grid.verticalHeader()->setDefaultSectionSize(18);
    grid.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid.setMouseTracking(true);
    QObject::connect(grid.model(), &QAbstractItemModel::modelReset, &grid, [&grid] {
        grid.resizeColumnsToContents();
        for (int i = 0; i < grid.model()->columnCount(); ++i)
            grid.setColumnWidth(i, std::min(grid.columnWidth(i), kWidestFittedColumn));
    });
}

}  // namespace framework
