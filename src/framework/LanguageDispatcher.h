#pragma once

#include <QTranslator>
#include <memory>

namespace framework {

// The interface language of every window: 1 Portuguese (the texts as
// written), 2 Spanish, 3 English. Changing it re-labels every open window
// through Qt's language-change event.
class TsiLangDispatcher {
public:
    enum Language { Portuguese = 1, Spanish = 2, English = 3 };

    int ActiveLanguage() const { return active_; }
    // Any number other than 2 or 3 selects Portuguese.
    void setActiveLanguage(int language);

private:
    int active_ = Portuguese;
    std::unique_ptr<QTranslator> translator_;
};

TsiLangDispatcher& siLangDispatcher_Main();

}  // namespace framework
