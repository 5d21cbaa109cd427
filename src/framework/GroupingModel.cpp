#include "framework/GroupingModel.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <algorithm>

#include "framework/HandlerGuard.h"

namespace framework {

GroupingModel::GroupingModel(DatasetTableModel& source, std::vector<int> groupColumns,
                             QObject* parent)
    : QAbstractItemModel(parent), source_(&source), groupColumns_(std::move(groupColumns)) {
    connect(&source, &QAbstractItemModel::modelReset, this, &GroupingModel::followReset);
    connect(&source, &QAbstractItemModel::dataChanged, this, &GroupingModel::followChange);
    rebuild();
}

// The source reloads, or its values change with a post; when the groups stay
// as they were, the views keep their place and only repaint.
void GroupingModel::followReset() {
    if (source_->columnCount() == columns_ && groupingKeys() == keys_) {
        announceEveryRowChanged(root_);
        return;
    }
    beginResetModel();
    rebuild();
    endResetModel();
}

// Changed values repaint only their own cells, so a row counted up while a
// print run goes on does not redraw the whole grid; a change that moves a row
// to another group regroups.
void GroupingModel::followChange(const QModelIndex& topLeft, const QModelIndex& bottomRight) {
    if (source_->columnCount() != columns_ || groupingChanged(topLeft, bottomRight)) {
        followReset();
        return;
    }
    announceChanged(topLeft.row(), bottomRight.row(), topLeft.column(), bottomRight.column());
}

bool GroupingModel::groupingChanged(const QModelIndex& topLeft,
                                    const QModelIndex& bottomRight) const {
    if (source_->rowCount() != static_cast<int>(keys_.size()))
        return true;
    const bool groupingColumn = std::any_of(
        groupColumns_.begin(), groupColumns_.end(),
        [&](int column) { return column >= topLeft.column() && column <= bottomRight.column(); });
    if (!groupingColumn)
        return false;
    for (int row = topLeft.row(); row <= bottomRight.row(); ++row) {
        if (groupingKey(row) != keys_.at(static_cast<size_t>(row)))
            return true;
    }
    return false;
}

// Source rows that follow each other in one group are announced together.
void GroupingModel::announceChanged(int firstRow, int lastRow, int firstColumn, int lastColumn) {
    int runStart = firstRow;
    for (int row = firstRow; row <= lastRow; ++row) {
        const Place& at = places_.at(static_cast<size_t>(row));
        const bool runGoesOn = row < lastRow &&
                               places_.at(static_cast<size_t>(row) + 1).group == at.group &&
                               places_.at(static_cast<size_t>(row) + 1).row == at.row + 1;
        if (runGoesOn)
            continue;
        emit dataChanged(indexOfSourceRow(runStart, firstColumn),
                         indexOfSourceRow(row, lastColumn));
        runStart = row + 1;
    }
}

void GroupingModel::announceEveryRowChanged(const Group& group) {
    for (const auto& subgroup : group.subgroups)
        announceEveryRowChanged(*subgroup);
    if (group.rows.empty())
        return;
    auto* owner = const_cast<Group*>(&group);
    emit dataChanged(createIndex(0, 0, owner),
                     createIndex(static_cast<int>(group.rows.size()) - 1, columns_ - 1, owner));
}

std::vector<QStringList> GroupingModel::groupingKeys() const {
    std::vector<QStringList> keys;
    for (int row = 0; row < source_->rowCount(); ++row)
        keys.push_back(groupingKey(row));
    return keys;
}

QStringList GroupingModel::groupingKey(int sourceRow) const {
    QStringList key;
    for (int column : groupColumns_)
        key << source_->index(sourceRow, column).data().toString();
    return key;
}

void GroupingModel::rebuild() {
    root_.subgroups.clear();
    root_.rows.clear();
    places_.clear();
    keys_ = groupingKeys();
    columns_ = source_->columnCount();
    for (int row = 0; row < source_->rowCount(); ++row)
        place(row);
}

void GroupingModel::place(int sourceRow) {
    Group* group = &root_;
    for (const QString& value : keys_.at(static_cast<size_t>(sourceRow))) {
        auto& subgroups = group->subgroups;
        auto found = std::find_if(subgroups.begin(), subgroups.end(),
                                  [&value](const auto& g) { return g->value == value; });
        if (found == subgroups.end()) {
            auto added = std::make_unique<Group>();
            added->value = value;
            added->level = group->level + 1;
            added->parent = group;
            added->row = static_cast<int>(subgroups.size());
            found = subgroups.insert(subgroups.end(), std::move(added));
        }
        group = found->get();
    }
    places_.push_back({group, static_cast<int>(group->rows.size())});
    group->rows.push_back(sourceRow);
}

GroupingModel::Group* GroupingModel::groupAt(const QModelIndex& index) const {
    if (!index.isValid())
        return nullptr;
    const Group& group = owner(index);
    if (holdsRows(group))
        return nullptr;
    return group.subgroups.at(static_cast<size_t>(index.row())).get();
}

const GroupingModel::Group& GroupingModel::owner(const QModelIndex& index) const {
    return *static_cast<const Group*>(index.internalPointer());
}

int GroupingModel::sourceRow(const QModelIndex& index) const {
    if (!index.isValid() || !holdsRows(owner(index)))
        return -1;
    return owner(index).rows.at(static_cast<size_t>(index.row()));
}

QModelIndex GroupingModel::indexOfSourceRow(int row, int column) const {
    if (row < 0 || row >= static_cast<int>(places_.size()))
        return {};
    const Place& at = places_[static_cast<size_t>(row)];
    return createIndex(at.row, column, const_cast<Group*>(at.group));
}

QModelIndex GroupingModel::index(int row, int column, const QModelIndex& parent) const {
    if (!hasIndex(row, column, parent))
        return {};
    const Group* owner = parent.isValid() ? groupAt(parent) : &root_;
    return createIndex(row, column, const_cast<Group*>(owner));
}

QModelIndex GroupingModel::parent(const QModelIndex& child) const {
    if (!child.isValid())
        return {};
    const Group& group = owner(child);
    if (!group.parent)
        return {};
    return createIndex(group.row, 0, group.parent);
}

int GroupingModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid() && parent.column() != 0)
        return 0;
    const Group* group = parent.isValid() ? groupAt(parent) : &root_;
    if (!group)
        return 0;
    return static_cast<int>(holdsRows(*group) ? group->rows.size() : group->subgroups.size());
}

int GroupingModel::columnCount(const QModelIndex&) const {
    return source_->columnCount();
}

QVariant GroupingModel::data(const QModelIndex& index, int role) const {
    if (const Group* group = groupAt(index)) {
        if (index.column() != 0 || role != Qt::DisplayRole)
            return {};
        const int column = groupColumns_.at(group->level - 1);
        return source_->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString() + " : " +
               group->value;
    }
    return source_->index(sourceRow(index), index.column()).data(role);
}

QVariant GroupingModel::headerData(int section, Qt::Orientation orientation, int role) const {
    return source_->headerData(section, orientation, role);
}

Qt::ItemFlags GroupingModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    if (isGroupHeader(index))
        return Qt::ItemIsEnabled;
    return source_->flags(source_->index(sourceRow(index), index.column()));
}

bool GroupingModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    const int row = sourceRow(index);
    return row >= 0 && source_->setData(source_->index(row, index.column()), value, role);
}

void GroupingModel::linkView(QAbstractItemView& view) {
    QAbstractItemView* target = &view;
    connect(source_, &DatasetTableModel::cursorMoved, target, [target, this](int row) {
        const QModelIndex current = target->currentIndex();
        if (sourceRow(current) != row)
            target->setCurrentIndex(
                indexOfSourceRow(row, current.isValid() ? current.column() : 0));
    });
    connect(view.selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                db::Dataset& dataset = source_->dataset();
                const int row = sourceRow(current);
                const bool browsing = dataset.state() == db::Dataset::State::Browse;
                if (browsing && row >= 0 && dataset.recNo() != row + 1)
                    runGuarded([&dataset, row] { dataset.setRecNo(row + 1); });
            });
}

}  // namespace framework
