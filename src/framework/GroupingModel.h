#pragma once

#include <QAbstractItemModel>
#include <QPointer>
#include <vector>

#include "framework/DatasetTableModel.h"

namespace framework {

// A grouped view of a dataset model: one header row per distinct value of the
// grouping column, in the order the values first appear, with the rows of
// that value under it. Follows every reset of the source.
class GroupingModel : public QAbstractItemModel {
    Q_OBJECT
public:
    GroupingModel(DatasetTableModel& source, int groupColumn, QObject* parent = nullptr);

    int groupColumn() const { return groupColumn_; }
    // The header text of a group: the column's caption, " : " and the value.
    QString groupHeader(int group) const;
    // The source row of a row of this model; -1 for a group header.
    int sourceRow(const QModelIndex& index) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    struct Group {
        QString value;
        std::vector<int> rows;
    };
    void rebuild();

    QPointer<DatasetTableModel> source_;
    int groupColumn_;
    std::vector<Group> groups_;
};

}  // namespace framework
