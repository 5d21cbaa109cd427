#include "plugin/LabelJobsDrain.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QMessageBox>
#include <QMetaObject>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <thread>

#include "labels/engine/LabelJobQueue.h"
#include "labels/engine/PrintQueue.h"

namespace plugin {

namespace {

enum class Escolha { Aguardar, Manter, Cancelar };

const char* const kMotivoCancelamento = "Canceladas ao fechar as telas";

std::size_t aguardando() {
    return labels::LabelJobQueue::global().pending() +
           labels::PrintQueue::global().retidas().size();
}

Escolha perguntar() {
    const std::size_t retidas = labels::PrintQueue::global().retidas().size();
    QString texto = QString::fromUtf8("%1 etiqueta(s) aguardam impressão.").arg(aguardando());
    if (retidas > 0)
        texto += QString::fromUtf8(
                     " %1 delas estão numa porta parada e ficam para o próximo "
                     "início se você aguardar.")
                     .arg(retidas);
    QMessageBox caixa(QMessageBox::Question, QGuiApplication::applicationDisplayName(), texto);
    caixa.setObjectName("EtiquetasAguardando");
    QPushButton* manter =
        caixa.addButton(QString::fromUtf8("Manter para o próximo início"), QMessageBox::NoRole);
    QPushButton* cancelar =
        caixa.addButton(QString::fromUtf8("Cancelar as etiquetas"), QMessageBox::DestructiveRole);
    caixa.setDefaultButton(caixa.addButton(QString::fromUtf8("Aguardar"), QMessageBox::YesRole));
    caixa.exec();
    if (caixa.clickedButton() == manter)
        return Escolha::Manter;
    if (caixa.clickedButton() == cancelar)
        return Escolha::Cancelar;
    return Escolha::Aguardar;
}

// Waits for the running and queued jobs with the event loop turning; the
// progress window tells how many are left and lets the operator keep the
// rest for the next start instead.
void esperarComProgresso() {
    labels::LabelJobQueue& queue = labels::LabelJobQueue::global();
    QProgressDialog progresso(QString::fromUtf8("Aguardando a impressão das etiquetas..."),
                              QString::fromUtf8("Manter o restante para o próximo início"), 0, 0);
    progresso.setObjectName("AguardandoEtiquetas");
    progresso.setWindowTitle(QGuiApplication::applicationDisplayName());
    progresso.setMinimumDuration(500);
    QTimer contagem;
    QObject::connect(&contagem, &QTimer::timeout, &progresso, [&progresso, &queue] {
        progresso.setLabelText(
            QString::fromUtf8("Aguardando a impressão de %1 etiqueta(s)...").arg(queue.pending()));
    });
    QObject::connect(&progresso, &QProgressDialog::canceled,
                     [] { labels::PrintQueue::global().pausarPeloOperador({}); });
    contagem.start(200);
    QEventLoop loop;
    std::thread waiter([&queue, &loop] {
        queue.waitForAll();
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec();
    waiter.join();
}

}  // namespace

void aguardarTrabalhosEtiqueta() {
    labels::PrintQueue& fila = labels::PrintQueue::global();
    if (aguardando() > 0) {
        const Escolha escolha = perguntar();
        if (escolha != Escolha::Aguardar)
            fila.pausarPeloOperador({});
        esperarComProgresso();
        if (escolha == Escolha::Cancelar)
            fila.cancelarRetidas({}, kMotivoCancelamento, "Data_Base");
    }
    fila.descartarRetidas();
}

}  // namespace plugin
