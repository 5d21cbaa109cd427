#include "framework/TF_Listagem5.h"

#include "db/Dataset.h"
#include "framework/DBGrid.h"
#include "framework/GridTableView.h"

namespace framework {

namespace {

constexpr int kColumnGap = 10;

bool rightJustified(db::FieldType type, bool fromView) {
    using db::FieldType;
    switch (type) {
        case FieldType::Smallint:
        case FieldType::Integer:
        case FieldType::Word:
        case FieldType::Float:
        case FieldType::Currency:
        case FieldType::BCD:
        case FieldType::Largeint:
            return true;
        case FieldType::String:
        case FieldType::DateTime:
            return fromView;
        default:
            return false;
    }
}

}  // namespace

TF_Listagem5::TF_Listagem5() {
    QRBand2.height = 66;
    QRLabel1->top = 40;
    QRImage1->height = 61;
    QRShape2->top = 61;
    QRShape2->enabled = false;
    QRBand4.topRule = true;
    QRLabel5->left = 393;
    QRSysData1->left = 451;
    for (ReportItem* item : {QRLabel4, QRLabel5, QRSysData1, QRLabel6, QRSysData2})
        item->top = 4;
    ShapeRodape->enabled = false;

    ColumnHeaderBand1.name = "ColumnHeaderBand1";
    ColumnHeaderBand1.height = 20;
    ColumnHeaderBand1.background = QColor(Qt::lightGray);
    DetailBand1.name = "DetailBand1";
    DetailBand1.height = 17;
    DetailBand1.background = Qt::white;
}

void TF_Listagem5::CriaRelatorio(DBGrid& grid) {
    DataSet = &grid.dataSet();
    for (const GridColumn& column : grid.columns().columns())
        adicionarColuna(column, false);
}

void TF_Listagem5::CriaRelatorio(GridTableView& view) {
    DataSet = &view.dataController();
    for (const GridColumn& column : view.columns().columns()) {
        if (!view.banded() || column.visible)
            adicionarColuna(column, true);
    }
}

void TF_Listagem5::adicionarColuna(const GridColumn& column, bool fromView) {
    const db::Field* field = DataSet->active() ? DataSet->findField(column.fieldName) : nullptr;
    const bool right = field && rightJustified(field->type(), fromView);
    const Qt::Alignment alignment = right ? Qt::AlignRight : Qt::AlignLeft;
    const int left =
        ColumnHeaderBand1.items.empty() ? 0 : ColumnHeaderBand1.rightmostEdge() + kColumnGap;
    const QString suffix = QString::fromStdString(column.fieldName);
    ReportItem* title = &ColumnHeaderBand1.add("Titulo_" + suffix);
    title->caption = column.caption;
    title->setGeometry(left, 2, column.width, 17);
    title->alignment = alignment;
    title->autoSize = false;
    title->font = QFont("Arial", 10);
    title->font.setBold(true);
    ReportItem* text = &DetailBand1.add("Texto_" + suffix, ReportItem::Kind::DataText);
    text->fieldName = column.fieldName;
    text->setGeometry(left, 1, column.width, 15);
    text->alignment = alignment;
    text->autoSize = false;
    text->font = QFont("Arial", 10);
    if (text->right() > bandWidth() && orientation() == QPageLayout::Portrait)
        mudarParaPaisagem();
    if (text->right() > bandWidth()) {
        ColumnHeaderBand1.remove(title);
        DetailBand1.remove(text);
    }
}

void TF_Listagem5::mudarParaPaisagem() {
    setOrientation(QPageLayout::Landscape);
    for (ReportItem* item : {QRLabel5, QRSysData1, QRLabel6, QRSysData2})
        item->left += kLandscapeGrowth;
}

}  // namespace framework
