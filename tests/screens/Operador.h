#pragma once

#include <QAbstractItemView>
#include <QApplication>
#include <QTest>

// What an operator does to the library's windows: mouse clicks on visible
// controls and cells, and keys to the focused widget. Events are processed
// after each, since a cell editor commits on a queued call.
namespace operador {

// The offscreen platform does not give a window back its activation when a
// message box over it closes, as a desktop does; a click does it here.
inline void clicar(QWidget& control) {
    control.window()->activateWindow();
    QTest::mouseClick(&control, Qt::LeftButton);
    QApplication::processEvents();
}

inline void clicar(QAbstractItemView& view, const QModelIndex& cell) {
    view.window()->activateWindow();
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(cell).center());
    QApplication::processEvents();
}

inline void tecla(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    QApplication::processEvents();
}

inline void digitar(const QString& text) {
    for (QChar character : text) {
        QTest::keyClick(QApplication::focusWidget(), character.toLatin1());
        QApplication::processEvents();
    }
}

// Replaces the text of the grid's current cell: F2 opens its editor, the
// old text is selected and erased, the new one typed and Enter pressed. The
// grid's window gets its activation back first, as with a click.
inline void reescrever(QAbstractItemView& grid, const QString& text) {
    grid.window()->activateWindow();
    QApplication::processEvents();
    tecla(Qt::Key_F2);
    tecla(Qt::Key_A, Qt::ControlModifier);
    tecla(Qt::Key_Backspace);
    digitar(text);
    tecla(Qt::Key_Enter);
}

}  // namespace operador
