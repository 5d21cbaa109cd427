#include "screens/NumeroFormatado.h"

#include <cmath>
#include <cstdio>

#include "db/RegionalSettings.h"

namespace screens {

namespace {

// Rounds half away from zero, as the platform's pictures do.
QString formatar(double value, int decimals) {
    const double scale = std::pow(10.0, decimals);
    const double rounded = std::round(std::fabs(value) * scale) / scale;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, rounded);
    QString digits = QString::fromLatin1(buffer);
    QString fraction;
    const qsizetype point = digits.indexOf('.');
    if (point >= 0) {
        fraction = digits.mid(point + 1);
        digits.truncate(point);
    }
    const auto& settings = db::RegionalSettings::current();
    const QString group = QString::fromStdString(settings.thousandSeparator);
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, group);
    QString text = (value < 0 && rounded != 0 ? QStringLiteral("-") : QString()) + digits;
    if (decimals > 0)
        text += QString::fromStdString(settings.decimalSeparator) + fraction;
    return text;
}

}  // namespace

QString formatarInteiroAgrupado(double value) {
    return formatar(value, 0);
}

QString formatarDuasCasasAgrupado(double value) {
    return formatar(value, 2);
}

}  // namespace screens
