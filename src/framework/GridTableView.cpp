#include "framework/GridTableView.h"

#include <QHeaderView>
#include <QPainter>

#include "framework/GridLocalizer.h"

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

QString GridTableView::noDataText() {
    return cxLocalizer().text("scxGridNoDataInfoText", "<No data to display>");
}

void GridTableView::paintEvent(QPaintEvent* event) {
    QTableView::paintEvent(event);
    if (model_->rowCount() > 0)
        return;
    QPainter painter(viewport());
    painter.setPen(palette().color(QPalette::Disabled, QPalette::Text));
    painter.drawText(viewport()->rect().adjusted(0, 8, 0, 0), Qt::AlignHCenter | Qt::AlignTop,
                     noDataText());
}

}  // namespace framework
