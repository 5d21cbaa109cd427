#pragma once

#include <QAbstractItemModel>
#include <QPointer>
#include <QStringList>
#include <memory>
#include <vector>

#include "framework/DatasetTableModel.h"

class QAbstractItemView;

namespace framework {

// A grouped view of a dataset model: one header row per distinct value of
// the first grouping column, in the order the values first appear; under it
// the same for the next grouping column, and under the last level the rows of
// those values. Follows every reset of the source (keeping its own rows when
// the groups did not change) and every change of values, announcing only the
// changed cells unless a row changed its group; edits of data rows go to the
// source.
class GroupingModel : public QAbstractItemModel {
    Q_OBJECT
public:
    GroupingModel(DatasetTableModel& source, std::vector<int> groupColumns,
                  QObject* parent = nullptr);

    bool isGroupHeader(const QModelIndex& index) const { return groupAt(index) != nullptr; }
    // The source row of a row of this model; -1 for a group header.
    int sourceRow(const QModelIndex& index) const;
    // The cell of a source row in this model.
    QModelIndex indexOfSourceRow(int row, int column) const;

    // The view's current row and the dataset's cursor follow each other.
    void linkView(QAbstractItemView& view);

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    // A group header shows the column's caption, " : " and the value.
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

private:
    struct Group {
        QString value;
        size_t level = 0;
        Group* parent = nullptr;
        int row = 0;
        std::vector<std::unique_ptr<Group>> subgroups;
        std::vector<int> rows;
    };
    struct Place {
        const Group* group;
        int row;
    };

    void followReset();
    void followChange(const QModelIndex& topLeft, const QModelIndex& bottomRight);
    bool groupingChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight) const;
    void announceChanged(int firstRow, int lastRow, int firstColumn, int lastColumn);
    void announceEveryRowChanged(const Group& group);
    std::vector<QStringList> groupingKeys() const;
    QStringList groupingKey(int sourceRow) const;
    void rebuild();
    void place(int sourceRow);
    bool holdsRows(const Group& group) const { return group.level == groupColumns_.size(); }
    Group* groupAt(const QModelIndex& index) const;
    const Group& owner(const QModelIndex& index) const;

    QPointer<DatasetTableModel> source_;
    std::vector<int> groupColumns_;
    Group root_;
    std::vector<Place> places_;
    // The grouping values of every source row, and the columns, as grouped.
    std::vector<QStringList> keys_;
    int columns_ = 0;
};

}  // namespace framework
