#include "framework/QtApplication.h"

#include <QApplication>

namespace framework {

QApplication& ensureApplication() {
    if (auto* existing = qobject_cast<QApplication*>(QCoreApplication::instance()))
        return *existing;
    // QApplication keeps references to argc and argv for its whole life.
    static int argc = 1;
    static char name[] = "preetiqueta";
    static char* argv[] = {name, nullptr};
    static QApplication* created = new QApplication(argc, argv);
    return *created;
}

}  // namespace framework
