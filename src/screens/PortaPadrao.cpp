#include "screens/PortaPadrao.h"

#include <QFile>

namespace screens {

namespace {

// The platform's Trim: every character at or below the blank goes at both ends.
QString trimmed(const QString& text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin) <= QChar(' '))
        ++begin;
    while (end > begin && text.at(end - 1) <= QChar(' '))
        --end;
    return text.mid(begin, end - begin);
}

}  // namespace

QString lerPortaPadrao(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray line = file.readLine();
    if (line.endsWith('\n'))
        line.chop(1);
    return trimmed(QString::fromLocal8Bit(line).mid(7));
}

}  // namespace screens
