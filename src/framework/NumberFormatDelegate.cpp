#include "framework/NumberFormatDelegate.h"

#include "framework/DatasetTableModel.h"

namespace framework {

NumberFormatDelegate::NumberFormatDelegate(Format format, QObject* parent)
    : QStyledItemDelegate(parent), format_(std::move(format)) {}

QString NumberFormatDelegate::displayText(const QVariant& value, const QLocale& locale) const {
    const bool number = value.typeId() == QMetaType::Double ||
                        value.typeId() == QMetaType::LongLong || value.typeId() == QMetaType::Int;
    return number ? format_(value.toDouble()) : QStyledItemDelegate::displayText(value, locale);
}

// The raw value, not the model's default text, goes through the format.
void NumberFormatDelegate::initStyleOption(QStyleOptionViewItem* option,
                                           const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    const QVariant raw = index.data(DatasetTableModel::ValueRole);
    if (raw.isValid())
        option->text = displayText(raw, option->locale);
}

}  // namespace framework
