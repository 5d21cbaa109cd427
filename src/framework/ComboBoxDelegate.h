#pragma once

#include <QStringList>
#include <QStyledItemDelegate>

namespace framework {

// A drop-down cell that accepts only the listed entries.
class ComboBoxDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit ComboBoxDelegate(QStringList items, QObject* parent = nullptr);

    void setItems(QStringList items) { items_ = std::move(items); }
    const QStringList& items() const { return items_; }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;

private:
    QStringList items_;
};

}  // namespace framework
