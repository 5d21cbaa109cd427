#include "framework/GroupingModel.h"

namespace framework {

namespace {

// Header rows carry no id; rows inside a group carry the group's number + 1.
constexpr quintptr kHeader = 0;

}  // namespace

GroupingModel::GroupingModel(DatasetTableModel& source, int groupColumn, QObject* parent)
    : QAbstractItemModel(parent), source_(&source), groupColumn_(groupColumn) {
    connect(&source, &QAbstractItemModel::modelReset, this, &GroupingModel::rebuild);
    connect(&source, &QAbstractItemModel::dataChanged, this, &GroupingModel::rebuild);
    rebuild();
}

void GroupingModel::rebuild() {
    beginResetModel();
    groups_.clear();
    for (int row = 0; row < source_->rowCount(); ++row) {
        const QString value = source_->index(row, groupColumn_).data().toString();
        auto group = std::find_if(groups_.begin(), groups_.end(),
                                  [&value](const Group& g) { return g.value == value; });
        if (group == groups_.end())
            group = groups_.insert(groups_.end(), Group{value, {}});
        group->rows.push_back(row);
    }
    endResetModel();
}

QString GroupingModel::groupHeader(int group) const {
    const QString caption =
        source_->headerData(groupColumn_, Qt::Horizontal, Qt::DisplayRole).toString();
    return caption + " : " + groups_.at(static_cast<size_t>(group)).value;
}

int GroupingModel::sourceRow(const QModelIndex& index) const {
    if (!index.isValid() || index.internalId() == kHeader)
        return -1;
    return groups_.at(index.internalId() - 1).rows.at(static_cast<size_t>(index.row()));
}

QModelIndex GroupingModel::index(int row, int column, const QModelIndex& parent) const {
    if (!hasIndex(row, column, parent))
        return {};
    if (!parent.isValid())
        return createIndex(row, column, kHeader);
    return createIndex(row, column, static_cast<quintptr>(parent.row()) + 1);
}

QModelIndex GroupingModel::parent(const QModelIndex& child) const {
    if (!child.isValid() || child.internalId() == kHeader)
        return {};
    return createIndex(static_cast<int>(child.internalId() - 1), 0, kHeader);
}

int GroupingModel::rowCount(const QModelIndex& parent) const {
    if (!parent.isValid())
        return static_cast<int>(groups_.size());
    if (parent.internalId() != kHeader || parent.column() != 0)
        return 0;
    return static_cast<int>(groups_.at(static_cast<size_t>(parent.row())).rows.size());
}

int GroupingModel::columnCount(const QModelIndex&) const {
    return source_->columnCount();
}

QVariant GroupingModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    if (index.internalId() == kHeader) {
        const bool headerText = index.column() == 0 && role == Qt::DisplayRole;
        return headerText ? QVariant(groupHeader(index.row())) : QVariant();
    }
    return source_->index(sourceRow(index), index.column()).data(role);
}

QVariant GroupingModel::headerData(int section, Qt::Orientation orientation, int role) const {
    return source_->headerData(section, orientation, role);
}

}  // namespace framework
