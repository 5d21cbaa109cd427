#pragma once

#include <QCoreApplication>

namespace framework {

// A caption of the search dialogs in the active language; the texts are
// marked with QT_TRANSLATE_NOOP("Pesquisa", ...) where they are used.
inline QString textoPesquisa(const char* text) {
    return QCoreApplication::translate("Pesquisa", text);
}

}  // namespace framework
