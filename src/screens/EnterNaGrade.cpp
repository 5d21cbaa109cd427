#include "screens/EnterNaGrade.h"

#include <QKeyEvent>

namespace screens {

bool EnterNaGrade::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    if (!enter || key->modifiers() & Qt::AltModifier)
        return QObject::eventFilter(watched, event);
    key->accept();
    return true;
}

}  // namespace screens
