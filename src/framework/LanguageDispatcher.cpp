#include "framework/LanguageDispatcher.h"

#include <QCoreApplication>

namespace framework {

namespace {

QString translationFile(int language) {
    return language == TsiLangDispatcher::Spanish ? ":/i18n/preetiqueta_es.qm"
                                                  : ":/i18n/preetiqueta_en.qm";
}

}  // namespace

void TsiLangDispatcher::setActiveLanguage(int language) {
    if (language != Spanish && language != English)
        language = Portuguese;
    if (language == active_)
        return;
    if (translator_)
        QCoreApplication::removeTranslator(translator_.get());
    translator_.reset();
    if (language != Portuguese) {
        auto translator = std::make_unique<QTranslator>();
        if (translator->load(translationFile(language)))
            QCoreApplication::installTranslator(translator.get());
        translator_ = std::move(translator);
    }
    active_ = language;
}

TsiLangDispatcher& siLangDispatcher_Main() {
    static TsiLangDispatcher dispatcher;
    return dispatcher;
}

}  // namespace framework
