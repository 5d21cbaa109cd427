#include "framework/GroupedGridView.h"

#include <QHeaderView>

namespace framework {

GroupedGridView::GroupedGridView(GroupingModel& groups, QWidget* parent)
    : QTreeView(parent), groups_(groups) {
    setModel(&groups);
    setEditTriggers(DoubleClicked | EditKeyPressed | AnyKeyPressed);
    setUniformRowHeights(true);
    setItemsExpandable(false);
    setRootIsDecorated(false);
    setIndentation(8);
    header()->setStretchLastSection(false);
    groups.linkView(*this);
    connect(&groups, &QAbstractItemModel::modelReset, this, [this] { showGroups({}); });
    showGroups({});
}

QAbstractItemDelegate* GroupedGridView::itemDelegateForIndex(const QModelIndex& index) const {
    return groups_.isGroupHeader(index) ? itemDelegate() : QTreeView::itemDelegateForIndex(index);
}

// Groups cannot be closed, so there is nothing to show in the branch area.
void GroupedGridView::drawBranches(QPainter*, const QRect&, const QModelIndex&) const {}

void GroupedGridView::showGroups(const QModelIndex& parent) {
    for (int row = 0; row < groups_.rowCount(parent); ++row) {
        const QModelIndex group = groups_.index(row, 0, parent);
        if (!groups_.isGroupHeader(group))
            return;
        setFirstColumnSpanned(row, parent, true);
        expand(group);
        showGroups(group);
    }
}

}  // namespace framework
