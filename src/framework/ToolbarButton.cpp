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
    button->setIconSize(QSize(11, 11));
    QFont font("MS Sans Serif");
    font.setPixelSize(11);
    font.setBold(true);
    button->setFont(font);
    // The platform's padding would push the caption out of the 26 pixels.
    button->setStyleSheet(
        "QToolButton { color: navy; padding: 0px; margin: 0px; }"
        " QToolButton:disabled { color: gray; }");
    return button;
}

}  // namespace framework
