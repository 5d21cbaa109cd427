#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

namespace framework {

// The localiser of our grids' own texts (group box prompt, grid menus),
// loaded from "traducaodevexpress.ini": every section is a language, in file
// order, holding "id=text" lines. Inactive until a file is loaded.
class TcxLocalizer {
public:
    // Raises GeneralError when the file cannot be read.
    void LoadFromFile(const QString& path);
    const QStringList& Languages() const { return languages_; }
    // Selects the language at that position (from 0); -1 selects none.
    void setLanguageIndex(int index);
    int LanguageIndex() const { return language_; }
    bool Active() const { return active_; }
    void setActive(bool active) { active_ = active; }

    // The text of `id` in the selected language; `builtIn` when the localiser
    // is inactive, has no language or lacks the id.
    QString text(const QString& id, const QString& builtIn) const;

private:
    QStringList languages_;
    std::vector<QHash<QString, QString>> texts_;
    int language_ = -1;
    bool active_ = false;
};

TcxLocalizer& cxLocalizer();

// The data module's creation step for the localiser: loads
// "traducaodevexpress.ini" from `folder` (the host executable's folder by
// default) and selects the file's second language (its only one when it has
// one). Without the file the localiser stays inactive.
void DataModuleCreate(const QString& folder = {});

}  // namespace framework
