#include "framework/CellColourDelegate.h"

namespace framework {

CellColourDelegate::CellColourDelegate(Rule rule, QObject* parent)
    : QStyledItemDelegate(parent), rule_(std::move(rule)) {}

void CellColourDelegate::initStyleOption(QStyleOptionViewItem* option,
                                         const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    const Colours colours = rule_(index);
    if (colours.background)
        option->backgroundBrush = *colours.background;
    if (colours.text)
        option->palette.setColor(QPalette::Text, *colours.text);
}

}  // namespace framework
