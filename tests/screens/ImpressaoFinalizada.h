#pragma once

#include <QString>

// The box that ends a print run, with the run's counts.
inline QString impressaoFinalizada(int impressas, int falhas = 0) {
    return QString::fromUtf8("Impressão finalizada\n\nImpressas: %1\nFalhas: %2")
        .arg(impressas)
        .arg(falhas);
}

// True once the latest print run has ended: its closing box was the last one
// shown since the run's confirmation.
inline bool impressaoTerminou(const QStringList& messages) {
    return !messages.isEmpty() &&
           messages.last().startsWith(QString::fromUtf8("Impressão finalizada"));
}
