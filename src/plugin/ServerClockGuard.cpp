#include "plugin/ServerClockGuard.h"

#include <QDateTime>

#include "db/DateTimeText.h"

namespace plugin {

bool relogioAceito(double local, double servidor) {
    return !(local < servidor - 0.125 || local > servidor + 0.125);
}

double agoraLocal() {
    const QDateTime now = QDateTime::currentDateTime();
    db::DateParts parts;
    parts.year = now.date().year();
    parts.month = now.date().month();
    parts.day = now.date().day();
    parts.hour = now.time().hour();
    parts.minute = now.time().minute();
    parts.second = now.time().second();
    parts.millisecond = now.time().msec();
    return db::encodeDateTime(parts);
}

}  // namespace plugin
