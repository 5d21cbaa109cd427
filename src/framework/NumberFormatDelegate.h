#pragma once

#include <QStyledItemDelegate>
#include <functional>

namespace framework {

// Shows a number cell through a format (a picture of the formatting module);
// other cells show as they are.
class NumberFormatDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using Format = std::function<QString(double)>;
    explicit NumberFormatDelegate(Format format, QObject* parent = nullptr);

    QString displayText(const QVariant& value, const QLocale& locale) const override;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    Format format_;
};

}  // namespace framework
