#include "errors/TF_Single_Form5.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QStyle>
#include <QTableView>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>

#include "framework/DBGrid.h"
#include "framework/HandlerGuard.h"

namespace errors {

TF_Single_Form5::TF_Single_Form5(QWidget* parent) : TF_Global_Form5(parent) {
    setObjectName("TF_Single_Form5");
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setStyleSheet("color: black;");
    B_Sair = addToolButton("B_Sair", "&Sair", "Fechar a tela",
                           style()->standardIcon(QStyle::SP_DialogCloseButton));
    connect(B_Sair, &QToolButton::clicked, this,
            [this] { framework::runGuarded([this] { B_SairClick(); }); });
    PopupMenu3 = new QMenu(this);
    PopupMenu3->setObjectName("PopupMenu3");
    Sair1 = PopupMenu3->addAction("&Sair");
    Sair1->setObjectName("Sair1");
    Sair1->setShortcut(QKeySequence(Qt::Key_Escape));
    Sair1->setShortcutContext(Qt::WindowShortcut);
    addAction(Sair1);
    connect(Sair1, &QAction::triggered, B_Sair, &QToolButton::click);
}

QToolButton* TF_Single_Form5::addToolButton(const char* name, const QString& caption,
                                            const QString& hint, const QIcon& glyph) {
    auto* button = new QToolButton(ToolBar1);
    button->setObjectName(name);
    button->setText(caption);
    button->setToolTip(hint);
    button->setAutoRaise(true);
    button->setFixedSize(65, 26);
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setIcon(glyph);
    button->setIconSize(QSize(12, 12));
    QFont bold("MS Sans Serif", 8);
    bold.setBold(true);
    button->setFont(bold);
    button->setStyleSheet("QToolButton { color: navy; }");
    ToolBar1->addWidget(button);
    return button;
}

// Esc is "&Sair" also when the window's shortcut does not reach it (an inactive
// window). Enter moves to the next field, steps through a data grid's columns, and
// keeps its meaning in a memo or a table view.
void TF_Single_Form5::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (event->key() == Qt::Key_Escape) {
        B_Sair->click();
        return;
    }
    if (!enter) {
        TF_Global_Form5::keyPressEvent(event);
        return;
    }
    QWidget* focused = focusWidget();
    if (auto* grid = qobject_cast<framework::DBGrid*>(focused)) {
        const int next = grid->selectedIndex() + 1;
        grid->setSelectedIndex(next < grid->model()->columnCount() ? next : 0);
        event->ignore();
        return;
    }
    const bool keepsEnter = qobject_cast<QPlainTextEdit*>(focused) ||
                            qobject_cast<QTextEdit*>(focused) || qobject_cast<QTableView*>(focused);
    if (keepsEnter) {
        event->ignore();
        return;
    }
    event->accept();
    focusNextChild();
}

}  // namespace errors
