#pragma once

#include <QObject>
#include <functional>

#include "labels/engine/PrintState.h"

namespace screens {

// One print run of a screen: counts its labels' outcomes as the workers
// report them and tells when each label printed, failed or was cancelled,
// so "Impressão finalizada" comes when the printer has them, not when they
// were queued. Outcomes arrive on the worker threads and are handled on
// this object's thread.
class ExecucaoImpressao : public QObject {
    Q_OBJECT
public:
    using Desfecho = std::function<void(labels::PrintState)>;

    explicit ExecucaoImpressao(QObject* parent);
    // A run of the screen that ends with "Impressão finalizada" and its counts.
    static ExecucaoImpressao* iniciar(QObject* tela);

    // A label of the run is queued; `aoConcluir` runs on this object's
    // thread with its outcome. The returned function goes to the label.
    std::function<void(double, labels::PrintState)> registrar(Desfecho aoConcluir);
    // A label of the run that failed before it could be queued.
    void registrarFalha();
    // Every label of the run is queued: the run ends once each has an outcome.
    void encerrarEnvio();
    // The run stopped before any label was queued: it ends without a word.
    void abandonarSeVazia();

signals:
    void concluida(int impressas, int falhas);

private:
    void concluirEtiqueta(const Desfecho& aoConcluir, labels::PrintState situacao);
    void verificarFim();

    int enviadas_ = 0;
    int impressas_ = 0;
    int falhas_ = 0;
    bool envioEncerrado_ = false;
    bool abandonada_ = false;
};

// Ends a run's sending when the screen's loop ends, however it ends; a run
// stopped by an error before it queued anything ends silently.
class EnvioDaExecucao {
public:
    explicit EnvioDaExecucao(ExecucaoImpressao*& execucao) : execucao_(execucao) {}
    ~EnvioDaExecucao();
    EnvioDaExecucao(const EnvioDaExecucao&) = delete;
    EnvioDaExecucao& operator=(const EnvioDaExecucao&) = delete;

private:
    ExecucaoImpressao*& execucao_;
};

// "Impressão finalizada" with the run's counts.
void avisarImpressaoFinalizada(int impressas, int falhas);

}  // namespace screens
