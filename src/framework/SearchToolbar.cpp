#include "framework/SearchToolbar.h"

#include <QHBoxLayout>
#include <QToolButton>
#include <QWidget>

namespace framework {

QWidget* searchToolbarStrip(QWidget* parent) {
    auto* strip = new QWidget(parent);
    strip->setObjectName("Panel_ToolBar");
    strip->setFixedHeight(37);
    strip->setAutoFillBackground(true);
    strip->setStyleSheet("#Panel_ToolBar { background: white; border-bottom: 1px solid gray; }");
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(4, 5, 4, 5);
    return strip;
}

QHBoxLayout* searchToolbarRow(QWidget* strip) {
    return static_cast<QHBoxLayout*>(strip->layout());
}

QToolButton* flatSearchButton(QWidget* parent, const char* name) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setAutoRaise(true);
    button->setMinimumSize(76, 25);
    button->setFocusPolicy(Qt::StrongFocus);
    QFont font("MS Sans Serif", 8);
    font.setBold(true);
    button->setFont(font);
    button->setStyleSheet("QToolButton { color: navy; } QToolButton:disabled { color: gray; }");
    return button;
}

}  // namespace framework
