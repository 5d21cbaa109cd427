#include "framework/ToolbarButton.h"

#include <QToolButton>

namespace framework {

QToolButton* makeToolbarButton(QWidget* parent, const char* name, const QString& caption,
                               const QString& hint, const QIcon& glyph) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(caption);
    button->setToolTip(hint);
    button->setAutoRaise(true);
    button->setFixedSize(65, 26);
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setIcon(glyph);
    // A 9-pixel glyph and a 1-pixel border leave the caption, a line of the
    // 8-point font, its full height inside the 26 pixels.
    button->setIconSize(QSize(9, 9));
    QFont font("MS Sans Serif");
    font.setPixelSize(11);
    font.setBold(true);
    button->setFont(font);
    button->setStyleSheet(
        "QToolButton { color: navy; padding: 0px; margin: 0px;"
        " border: 1px solid transparent; border-radius: 2px; }"
        " QToolButton:hover { border-color: #a0a0a0; }"
        " QToolButton:pressed { border-color: #808080; background: #e8e8e8; }"
        " QToolButton:disabled { color: gray; }");
    return button;
}

}  // namespace framework
