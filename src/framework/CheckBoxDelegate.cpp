#include "framework/CheckBoxDelegate.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

#include "framework/DatasetTableModel.h"

namespace framework {

CheckBoxDelegate::CheckBoxDelegate(QString checkedValue, QString uncheckedValue, QObject* parent)
    : QStyledItemDelegate(parent),
      checked_(std::move(checkedValue)),
      unchecked_(std::move(uncheckedValue)) {}

bool CheckBoxDelegate::isChecked(const QModelIndex& index) const {
    return index.data(Qt::DisplayRole).toString() == checked_;
}

void CheckBoxDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
    QStyleOptionViewItem background = option;
    initStyleOption(&background, index);
    background.text.clear();
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &background, painter, widget);

    QStyleOptionButton box;
    box.state = QStyle::State_Enabled | (isChecked(index) ? QStyle::State_On : QStyle::State_Off);
    const QSize size = style->sizeFromContents(QStyle::CT_CheckBox, &box, {}, widget);
    box.rect = QStyle::alignedRect(option.direction, Qt::AlignCenter,
                                   QSize(size.height(), size.height()), option.rect);
    style->drawControl(QStyle::CE_CheckBox, &box, painter, widget);
}

bool CheckBoxDelegate::editorEvent(QEvent* event, QAbstractItemModel* model,
                                   const QStyleOptionViewItem&, const QModelIndex& index) {
    const bool toggle = event->type() == QEvent::MouseButtonRelease ||
                        (event->type() == QEvent::KeyPress &&
                         static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space);
    if (!toggle || !(model->flags(index) & Qt::ItemIsEditable))
        return false;
    return model->setData(index, isChecked(index) ? unchecked_ : checked_, Qt::EditRole);
}

}  // namespace framework
