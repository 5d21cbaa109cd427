#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QTreeView>

#include "WidgetTestSupport.h"
#include "db/Query.h"
#include "db/UpdateSql.h"
#include "framework/CellColourDelegate.h"
#include "framework/CheckBoxDelegate.h"
#include "framework/DatasetTableModel.h"
#include "framework/GroupingModel.h"
#include "framework/NumberFormatDelegate.h"

using framework::DatasetTableModel;

namespace {

// The products with an in-memory tick column, edited with cached updates.
class DatasetModel : public ::testing::Test {
protected:
    void SetUp() override {
        products.sql().add(
            "SELECT 0 MARCADO, p.CODIGO_PRODUTO, p.DESCRICAO, p.PESO_LIQUIDO, p.ID_GRUPO");
        products.sql().add("  FROM VORNA_VEN.PRODUTO p ORDER BY p.SEQUENCIAL_PRODUTO");
        update.modifySql().setText("/* memory only */");
        products.cachedUpdates = true;
        products.updateObject = &update;
        products.open();
    }
    DemoDataModule data;
    db::Query products{"Data_Base"};
    db::UpdateSql update;
};

}  // namespace

TEST_F(DatasetModel, ShowsTheRowsWithRegionalNumbersAndFollowsReopening) {
    DatasetTableModel model(products);
    ASSERT_EQ(model.columnCount(), 5);
    EXPECT_EQ(model.rowCount(), 10);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), "CODIGO_PRODUTO");
    EXPECT_EQ(model.index(0, 3).data().toString(), "1,2");
    EXPECT_EQ(model.index(0, 3).data(Qt::TextAlignmentRole).toInt() & Qt::AlignRight,
              Qt::AlignRight);
    EXPECT_EQ(model.index(0, 3).data(DatasetTableModel::ValueRole).toDouble(), 1.2);
    products.close();
    EXPECT_EQ(model.rowCount(), 0);
    products.open();
    EXPECT_EQ(model.rowCount(), 10);
}

TEST_F(DatasetModel, EditsGoToTheDatasetsMemory) {
    DatasetTableModel model(products, {{"CODIGO_PRODUTO", "Código"}, {"DESCRICAO", "Descrição"}});
    ASSERT_TRUE(model.setData(model.index(2, 1), "Alcatra especial", Qt::EditRole));
    EXPECT_EQ(products.recNo(), 3);
    EXPECT_EQ(products.fieldByName("DESCRICAO").asString(), "Alcatra especial");
    EXPECT_EQ(products.updateStatus(), db::Dataset::UpdateStatus::Modified);
    EXPECT_EQ(model.index(2, 1).data().toString(), "Alcatra especial");
}

TEST_F(DatasetModel, ViewRowAndDatasetCursorFollowEachOther) {
    DatasetTableModel model(products);
    QTableView view;
    view.setModel(&model);
    model.linkView(view);
    view.setCurrentIndex(model.index(4, 1));
    EXPECT_EQ(products.recNo(), 5);
    products.locate("CODIGO_PRODUTO", db::Value("20003"));
    EXPECT_EQ(view.currentIndex().row(), 7);
    EXPECT_EQ(view.currentIndex().column(), 1);
}

TEST_F(DatasetModel, GroupingModelListsEachValuesRowsUnderItsHeader) {
    DatasetTableModel model(products, {{"ID_GRUPO", "Grupo"}, {"CODIGO_PRODUTO", "Código"}});
    framework::GroupingModel grouped(model, 0);
    ASSERT_EQ(grouped.rowCount(), 4);
    EXPECT_EQ(grouped.groupHeader(0), "Grupo : 1");
    EXPECT_EQ(grouped.index(0, 0).data().toString(), "Grupo : 1");
    const QModelIndex porks = grouped.index(2, 0);
    ASSERT_EQ(grouped.rowCount(porks), 3);
    EXPECT_EQ(grouped.index(1, 1, porks).data().toString(), "20002");
    EXPECT_EQ(grouped.parent(grouped.index(1, 1, porks)), porks);
    QTreeView tree;
    tree.setModel(&grouped);
    tree.expandAll();
    EXPECT_TRUE(tree.isExpanded(porks));

    products.close();
    products.sql().add(" ");
    products.open();
    EXPECT_EQ(grouped.rowCount(), 4);
}

TEST_F(DatasetModel, CheckBoxClickStoresTheOtherValue) {
    DatasetTableModel model(products, {{"MARCADO", ""}, {"CODIGO_PRODUTO", "Código"}});
    framework::CheckBoxDelegate tick("1", "0");
    QTableView view;
    view.setModel(&model);
    view.setItemDelegateForColumn(0, &tick);
    const QModelIndex cell = model.index(1, 0);
    EXPECT_FALSE(tick.isChecked(cell));
    QMouseEvent click(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QStyleOptionViewItem option;
    ASSERT_TRUE(tick.editorEvent(&click, &model, option, cell));
    EXPECT_TRUE(tick.isChecked(cell));
    products.setRecNo(2);
    EXPECT_EQ(products.fieldByName("MARCADO").asFloat(), 1);
    model.setReadOnly(true);
    EXPECT_FALSE(tick.editorEvent(&click, &model, option, cell));
}

TEST_F(DatasetModel, NumberAndColourDelegatesDecorateCells) {
    DatasetTableModel model(products, {{"PESO_LIQUIDO", "Peso"}, {"CODIGO_PRODUTO", "Código"}});
    framework::NumberFormatDelegate weight(
        [](double value) { return QString::number(value, 'f', 3).replace('.', ',') + " Kg"; });
    QStyleOptionViewItem option;
    weight.initStyleOption(&option, model.index(0, 0));
    EXPECT_EQ(option.text, "1,200 Kg");

    framework::CellColourDelegate colours([](const QModelIndex& index) {
        framework::CellColourDelegate::Colours c;
        if (index.data(DatasetTableModel::ValueRole).toDouble() >= 20)
            c.background = QColor(Qt::yellow);
        return c;
    });
    QStyleOptionViewItem heavy, light;
    colours.initStyleOption(&heavy, model.index(2, 0));
    colours.initStyleOption(&light, model.index(0, 0));
    EXPECT_EQ(heavy.backgroundBrush.color(), QColor(Qt::yellow));
    EXPECT_EQ(light.backgroundBrush.style(), Qt::NoBrush);
}
