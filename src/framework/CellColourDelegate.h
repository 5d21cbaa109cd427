#pragma once

#include <QColor>
#include <QStyledItemDelegate>
#include <functional>
#include <optional>

namespace framework {

// Custom cell drawing: the background (and optionally the text colour) of a
// cell comes from the screen's rule; cells it leaves alone draw as usual.
class CellColourDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    struct Colours {
        std::optional<QColor> background;
        std::optional<QColor> text;
    };
    using Rule = std::function<Colours(const QModelIndex&)>;
    explicit CellColourDelegate(Rule rule, QObject* parent = nullptr);

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    Rule rule_;
};

}  // namespace framework
