#include "screens/FaixaInteira.h"

#include <QRegularExpression>
#include <cmath>

#include "db/Exceptions.h"
#include "framework/MessageBoxService.h"

namespace screens {

bool FaixaInteira::contem(double valor) const {
    return std::trunc(valor) == valor && valor >= static_cast<double>(minimo) &&
           valor <= static_cast<double>(maximo);
}

int64_t FaixaInteira::ler(const QString& texto) const {
    static const QRegularExpression kInteiro(QStringLiteral("^[+-]?[0-9]+$"));
    const QString limpo = texto.trimmed();
    bool ok = false;
    const qlonglong valor = kInteiro.match(limpo).hasMatch() ? limpo.toLongLong(&ok) : 0;
    if (!ok || valor < minimo || valor > maximo)
        recusar();
    return valor;
}

void FaixaInteira::recusar() const {
    framework::messageDlg(mensagem(), framework::MessageType::Warning, framework::Ok);
    throw db::Abort();
}

QString FaixaInteira::mensagem() const {
    return QString::fromUtf8("Informe em \"%1\" um número inteiro de %2 a %3!")
        .arg(QString::fromUtf8(campo))
        .arg(minimo)
        .arg(maximo);
}

}  // namespace screens
