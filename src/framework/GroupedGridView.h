#pragma once

#include <QTreeView>

#include "framework/GroupingModel.h"

namespace framework {

// A grid whose rows are grouped: every group stays expanded, its header runs
// across the row and is drawn as plain text whatever the column delegates,
// and the current row follows the dataset's cursor through every reload.
class GroupedGridView : public QTreeView {
    Q_OBJECT
public:
    explicit GroupedGridView(GroupingModel& groups, QWidget* parent = nullptr);

    QAbstractItemDelegate* itemDelegateForIndex(const QModelIndex& index) const override;

protected:
    void drawBranches(QPainter* painter, const QRect& rect,
                      const QModelIndex& index) const override;

private:
    void showGroups(const QModelIndex& parent);

    GroupingModel& groups_;
};

}  // namespace framework
