#include <gtest/gtest.h>

#include <QCoreApplication>

#include "framework/LanguageDispatcher.h"
#include "labels/engine/PrinterHostStatus.h"
#include "labels/engine/PrinterMessages.h"

namespace {

// What the operator reads about a printer follows the interface language,
// with the port and the cause as they are.
TEST(PrinterMessagesLanguage, StatusMessagesFollowTheInterfaceLanguage) {
    int argc = 0;
    QCoreApplication application(argc, nullptr);
    labels::PrinterHostStatus estado;
    estado.paperOut = true;
    estado.headOpen = true;
    struct Case {
        int language;
        std::string faults;
        std::string paused;
    };
    const Case cases[] = {
        {1,
         "A impressora da porta LPT1 não pode imprimir: sem etiquetas (papel acabou), cabeça de "
         "impressão aberta. Corrija e imprima a etiqueta novamente.",
         "A impressora da porta %1 não imprimiu a etiqueta:\rrecusou\r\rA fila desta porta está "
         "parada: as etiquetas seguintes aguardam. Abra a fila de impressão para repeti-las ou "
         "cancelá-las."},
        {2,
         "La impresora del puerto LPT1 no puede imprimir: sin etiquetas (se acabó el papel), "
         "cabezal de impresión abierto. Corríjalo e imprima la etiqueta de nuevo.",
         "La impresora del puerto %1 no imprimió la etiqueta:\rrecusou\r\rLa cola de este puerto "
         "está detenida: las etiquetas siguientes esperan. Abra la cola de impresión para "
         "repetirlas o cancelarlas."},
        {3,
         "The printer on port LPT1 cannot print: out of labels (paper out), print head open. Fix "
         "it and print the label again.",
         "The printer on port %1 did not print the label:\rrecusou\r\rThis port's queue is "
         "stopped: the labels after it are waiting. Open the print queue to retry or cancel "
         "them."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        framework::siLangDispatcher_Main().setActiveLanguage(c.language);
        EXPECT_EQ(labels::mensagemFalhasImpressora("LPT1", estado), c.faults);
        EXPECT_EQ(labels::mensagemPortaPausada("%1", "recusou"), c.paused);
    }
    framework::siLangDispatcher_Main().setActiveLanguage(1);
}

}  // namespace
