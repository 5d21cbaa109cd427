#include "plugin/LibraryDataFolder.h"

#include <dlfcn.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace plugin {

namespace {

// Where this library was loaded from, whatever folder the host found it in.
QString pastaDaBiblioteca() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<const void*>(&pastaDaBiblioteca), &info) == 0 || !info.dli_fname)
        return {};
    return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath();
}

}  // namespace

QString pastaTraducaoGrades() {
    const QString programa = QCoreApplication::applicationDirPath();
    const QString biblioteca = pastaDaBiblioteca();
    if (biblioteca.isEmpty() ||
        QFileInfo::exists(QDir(programa).filePath("traducaodevexpress.ini")))
        return programa;
    return QDir::cleanPath(QDir(biblioteca).filePath(PREETIQUETA_LIBRARY_TO_DATA));
}

}  // namespace plugin
