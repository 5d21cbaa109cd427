#include "screens/ExecucaoImpressao.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <QString>
#include <exception>

#include "framework/MessageBoxService.h"

namespace screens {

ExecucaoImpressao::ExecucaoImpressao(QObject* parent) : QObject(parent) {}

ExecucaoImpressao* ExecucaoImpressao::iniciar(QObject* tela) {
    auto* execucao = new ExecucaoImpressao(tela);
    connect(execucao, &ExecucaoImpressao::concluida, tela, &avisarImpressaoFinalizada);
    return execucao;
}

EnvioDaExecucao::~EnvioDaExecucao() {
    if (std::uncaught_exceptions() > 0)
        execucao_->abandonarSeVazia();
    execucao_->encerrarEnvio();
    execucao_ = nullptr;
}

std::function<void(double, labels::PrintState)> ExecucaoImpressao::registrar(Desfecho aoConcluir) {
    ++enviadas_;
    QPointer<ExecucaoImpressao> self(this);
    return [self, aoConcluir = std::move(aoConcluir)](double, labels::PrintState situacao) {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, aoConcluir, situacao] {
                if (self)
                    self->concluirEtiqueta(aoConcluir, situacao);
            },
            Qt::QueuedConnection);
    };
}

void ExecucaoImpressao::registrarFalha() {
    ++enviadas_;
    ++falhas_;
}

void ExecucaoImpressao::abandonarSeVazia() {
    if (enviadas_ > 0)
        return;
    envioEncerrado_ = false;
    abandonada_ = true;
    deleteLater();
}

void ExecucaoImpressao::encerrarEnvio() {
    if (abandonada_)
        return;
    envioEncerrado_ = true;
    verificarFim();
}

void ExecucaoImpressao::concluirEtiqueta(const Desfecho& aoConcluir, labels::PrintState situacao) {
    if (labels::impressa(situacao))
        ++impressas_;
    else
        ++falhas_;
    if (aoConcluir)
        aoConcluir(situacao);
    verificarFim();
}

void ExecucaoImpressao::verificarFim() {
    if (!envioEncerrado_ || impressas_ + falhas_ < enviadas_)
        return;
    envioEncerrado_ = false;
    emit concluida(impressas_, falhas_);
    deleteLater();
}

void avisarImpressaoFinalizada(int impressas, int falhas) {
    framework::messageDlg(QString::fromUtf8("Impressão finalizada\n\nImpressas: %1\nFalhas: %2")
                              .arg(impressas)
                              .arg(falhas),
                          framework::MessageType::Plain, framework::Ok);
}

}  // namespace screens
