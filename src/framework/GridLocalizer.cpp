#include "framework/GridLocalizer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "db/Exceptions.h"

namespace framework {

void TcxLocalizer::LoadFromFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw db::GeneralError("Cannot open file \"" + path.toStdString() + "\"");
    languages_.clear();
    texts_.clear();
    language_ = -1;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(';'))
            continue;
        if (line.startsWith('[') && line.endsWith(']')) {
            languages_.append(line.mid(1, line.size() - 2).trimmed());
            texts_.emplace_back();
            continue;
        }
        const qsizetype equals = line.indexOf('=');
        if (equals > 0 && !texts_.empty())
            texts_.back().insert(line.left(equals).trimmed(), line.mid(equals + 1));
    }
}

void TcxLocalizer::setLanguageIndex(int index) {
    language_ = index >= 0 && index < languages_.size() ? index : -1;
}

QString TcxLocalizer::text(const QString& id, const QString& builtIn) const {
    if (!active_ || language_ < 0)
        return builtIn;
    return texts_[static_cast<size_t>(language_)].value(id, builtIn);
}

TcxLocalizer& cxLocalizer() {
    static TcxLocalizer localizer;
    return localizer;
}

void DataModuleCreate(const QString& folder) {
    const QString base = folder.isEmpty() ? QCoreApplication::applicationDirPath() : folder;
    const QString path = QDir(base).filePath("traducaodevexpress.ini");
    if (!QFileInfo::exists(path))
        return;
    TcxLocalizer& localizer = cxLocalizer();
    localizer.LoadFromFile(path);
    localizer.setLanguageIndex(localizer.Languages().size() == 1 ? 0 : 1);
    localizer.setActive(true);
}

}  // namespace framework
