#include "labels/zpl/PreencherLayoutZpl.h"

#include <QStringBuilder>

#include "db/Dataset.h"
#include "host/TextConversions.h"

namespace labels {

QString preencherLayoutZpl(const QString& zpl, const db::Dataset& linha) {
    QString texto = zpl;
    for (const db::Field& campo : linha.fields()) {
        const QString nome = QString::fromStdString(campo.name());
        const QString simples = u"<<" % nome % u">>";
        if (texto.contains(simples, Qt::CaseSensitive))
            texto.replace(simples, QString::fromStdString(campo.asString()), Qt::CaseInsensitive);
        const QString unicode = u"<<UNICODE " % nome % u">>";
        if (texto.contains(unicode, Qt::CaseSensitive))
            texto.replace(unicode, host::hexParaTexto(campo.asString()), Qt::CaseInsensitive);
    }
    return texto;
}

}  // namespace labels
