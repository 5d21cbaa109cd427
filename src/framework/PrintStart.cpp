#include "framework/PrintStart.h"

#include <QPainter>
#include <QPrinter>

#include "db/Exceptions.h"

namespace framework {

namespace {

std::string falhaDeImpressao(const QPagedPaintDevice& device) {
    const auto* printer = dynamic_cast<const QPrinter*>(&device);
    if (printer && printer->outputFormat() == QPrinter::NativeFormat)
        return "Não foi possível imprimir na impressora \"" + printer->printerName().toStdString() +
               "\".";
    if (printer && !printer->outputFileName().isEmpty())
        return "Não foi possível gravar o arquivo \"" + printer->outputFileName().toStdString() +
               "\".";
    return "Nenhuma impressora disponível para imprimir.";
}

}  // namespace

void iniciarImpressao(QPainter& painter, QPagedPaintDevice& device) {
    if (!painter.begin(&device))
        throw db::GeneralError(falhaDeImpressao(device));
}

}  // namespace framework
