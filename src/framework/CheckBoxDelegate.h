#pragma once

#include <QStyledItemDelegate>

namespace framework {

// A check-box cell: checked when the cell's value reads `checkedValue`;
// a click stores the other value.
class CheckBoxDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    CheckBoxDelegate(QString checkedValue, QString uncheckedValue, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;
    QWidget* createEditor(QWidget*, const QStyleOptionViewItem&,
                          const QModelIndex&) const override {
        return nullptr;
    }

    bool isChecked(const QModelIndex& index) const;

private:
    QString checked_;
    QString unchecked_;
};

}  // namespace framework
