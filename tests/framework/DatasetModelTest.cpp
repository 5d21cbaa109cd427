#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QSignalSpy>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QTreeView>
#include <set>

#include "WidgetTestSupport.h"
#include "db/Query.h"
#include "db/UpdateSql.h"
#include "framework/CellColourDelegate.h"
#include "framework/CheckBoxDelegate.h"
#include "framework/DatasetTableModel.h"
#include "framework/GroupedGridView.h"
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

namespace {

// Rows of two families and their orders, the families interleaved, as a
// list ordered by product comes.
class NestedGroups : public ::testing::Test {
protected:
    void SetUp() override {
        rows.sql().assign({
            "select 0 sel, 'Bovinos' familia, 'OP 7' ordem, '10001' produto from dual",
            "union all select 0, 'Suinos', 'OP 7', '20001' from dual",
            "union all select 0, 'Bovinos', 'OP 8', '10002' from dual",
            "union all select 0, 'Bovinos', 'OP 7', '10003' from dual",
        });
        update.modifySql().setText("/* memory only */");
        rows.cachedUpdates = true;
        rows.updateObject = &update;
        rows.open();
    }
    QStringList tree(const QAbstractItemModel& model, const QModelIndex& parent = {},
                     const QString& indent = "") {
        QStringList lines;
        for (int row = 0; row < model.rowCount(parent); ++row) {
            const QModelIndex first = model.index(row, 0, parent);
            const bool header = model.rowCount(first) > 0;
            lines << indent + (header ? first.data().toString()
                                      : model.index(row, 3, parent).data().toString());
            lines << tree(model, first, indent + "  ");
        }
        return lines;
    }
    DemoDataModule data;
    db::Query rows{"Data_Base"};
    db::UpdateSql update;
    DatasetTableModel model{
        rows, {{"SEL", ""}, {"FAMILIA", "Família"}, {"ORDEM", "Ordem"}, {"PRODUTO", ""}}};
    framework::GroupingModel grouped{model, {1, 2}};
};

}  // namespace

TEST_F(NestedGroups, GroupsByEachColumnInTurnInTheOrderValuesFirstAppear) {
    EXPECT_EQ(tree(grouped), QStringList({
                                 "Família : Bovinos",
                                 "  Ordem : OP 7",
                                 "    10001",
                                 "    10003",
                                 "  Ordem : OP 8",
                                 "    10002",
                                 "Família : Suinos",
                                 "  Ordem : OP 7",
                                 "    20001",
                             }));
    const QModelIndex third = grouped.indexOfSourceRow(3, 3);
    EXPECT_EQ(third.data().toString(), "10003");
    EXPECT_EQ(grouped.sourceRow(third), 3);
    EXPECT_EQ(grouped.parent(third).data().toString(), "Ordem : OP 7");
    EXPECT_EQ(grouped.sourceRow(grouped.parent(third)), -1);

    rows.close();
    rows.open();
    EXPECT_EQ(tree(grouped).size(), 9);
}

TEST_F(NestedGroups, EditsOfDataRowsReachTheDatasetAndHeadersStayReadOnly) {
    const QModelIndex tick = grouped.indexOfSourceRow(2, 0);
    EXPECT_TRUE(grouped.flags(tick) & Qt::ItemIsEditable);
    ASSERT_TRUE(grouped.setData(tick, "1", Qt::EditRole));
    EXPECT_EQ(rows.recNo(), 3);
    EXPECT_EQ(rows.fieldByName("SEL").asString(), "1");
    EXPECT_EQ(grouped.indexOfSourceRow(2, 0).data().toString(), "1");

    const QModelIndex header = grouped.index(0, 0);
    EXPECT_FALSE(grouped.flags(header) & Qt::ItemIsEditable);
    EXPECT_FALSE(grouped.setData(header, "x", Qt::EditRole));
    model.setCellEditable([](int, int column) { return column == 0; });
    EXPECT_FALSE(grouped.flags(grouped.indexOfSourceRow(2, 3)) & Qt::ItemIsEditable);

    // A new value of a grouping column moves the row to its group.
    ASSERT_TRUE(model.setData(model.index(1, 1), "Bovinos", Qt::EditRole));
    EXPECT_EQ(grouped.rowCount(), 1);
}

namespace {

// The source rows whose cells the grouped model announced as changed.
std::set<int> announcedRows(const framework::GroupingModel& grouped, const QSignalSpy& changes) {
    std::set<int> rows;
    for (const QList<QVariant>& change : changes) {
        const auto topLeft = change.at(0).value<QModelIndex>();
        const auto bottomRight = change.at(1).value<QModelIndex>();
        for (int row = topLeft.row(); row <= bottomRight.row(); ++row)
            rows.insert(grouped.sourceRow(grouped.index(row, 0, topLeft.parent())));
    }
    return rows;
}

}  // namespace

TEST_F(NestedGroups, ChangedValuesRepaintTheirRowsAndRegroupOnlyWhenAGroupChanges) {
    QSignalSpy changes(&grouped, &QAbstractItemModel::dataChanged);
    QSignalSpy resets(&grouped, &QAbstractItemModel::modelReset);
    rows.setRowValue(2, rows.fieldByName("SEL").index(), db::Value(1.0));
    model.rowChanged(2);
    EXPECT_EQ(announcedRows(grouped, changes), std::set<int>{2});
    ASSERT_EQ(changes.size(), 1);
    EXPECT_EQ(changes[0][0].value<QModelIndex>(), grouped.indexOfSourceRow(2, 0));
    EXPECT_EQ(changes[0][1].value<QModelIndex>(), grouped.indexOfSourceRow(2, 3));
    changes.clear();
    model.cellChanged(2, 0);
    ASSERT_EQ(changes.size(), 1);
    EXPECT_EQ(changes[0][0].value<QModelIndex>(), grouped.indexOfSourceRow(2, 0));
    EXPECT_EQ(changes[0][1].value<QModelIndex>(), grouped.indexOfSourceRow(2, 0));

    changes.clear();
    ASSERT_TRUE(grouped.setData(grouped.indexOfSourceRow(3, 0), "1", Qt::EditRole));
    EXPECT_EQ(announcedRows(grouped, changes), std::set<int>({0, 1, 2, 3}));
    EXPECT_EQ(resets.size(), 0);

    rows.setRowValue(1, rows.fieldByName("FAMILIA").index(), db::Value("Bovinos"));
    model.rowChanged(1);
    EXPECT_EQ(resets.size(), 1);
    EXPECT_EQ(tree(grouped).first(), "Família : Bovinos");
    EXPECT_EQ(tree(grouped).size(), 7);
}

TEST_F(NestedGroups, GridKeepsGroupsOpenAndFollowsTheCursor) {
    framework::CheckBoxDelegate tick("1", "0");
    framework::GroupedGridView grid(grouped);
    rows.setRecNo(4);
    EXPECT_EQ(grid.currentIndex(), grouped.indexOfSourceRow(3, 0));
    grid.setCurrentIndex(grouped.indexOfSourceRow(1, 0));
    EXPECT_EQ(rows.recNo(), 2);
    rows.close();
    rows.open();
    EXPECT_TRUE(grid.isExpanded(grouped.parent(grouped.indexOfSourceRow(2, 0))));
    EXPECT_TRUE(grid.isFirstColumnSpanned(0, {}));
    // A header spans the row, so the first column's check box is not drawn on it.
    grid.setItemDelegateForColumn(0, &tick);
    EXPECT_EQ(grid.itemDelegateForIndex(grouped.index(0, 0)), grid.itemDelegate());
    EXPECT_EQ(grid.itemDelegateForIndex(grouped.indexOfSourceRow(2, 0)), &tick);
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
