#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// The operator at the workstation, as the bench plays it: a paused port's
// message is read, and after a moment the failed labels are retried, as the
// print queue window does; at start-up, the labels an earlier run left are
// looked for on the boxes. Every message seen and every decision is appended
// to a log that outlives a killed process: "S" a port's pause shown, "R id" a
// label printed again, "C id" a label cancelled.
class FaultOperator {
public:
    // What the operator found at start-up.
    struct Recuperacao {
        int fila = 0;
        int enviandoNaCaixa = 0;
        int enviandoRepetidas = 0;
        int falhas = 0;
    };

    FaultOperator(std::string estacao, const std::filesystem::path& log);
    ~FaultOperator();
    FaultOperator(const FaultOperator&) = delete;
    FaultOperator& operator=(const FaultOperator&) = delete;

    // An earlier run's queued labels never left: they print now. Those being
    // sent may be on a box: those the printer holds whole are cancelled, the
    // others printed again. Its failed ones are retried.
    Recuperacao recuperar(const std::filesystem::path& printerFolder);
    // Waits until every label of this workstation is confirmed or cancelled;
    // false when none has moved for the given time.
    bool aguardarDesfechos(std::chrono::seconds semProgresso);

private:
    void atender();
    int repetirFalhas(const std::string& porta);
    void repetir(double id, bool reimpressao);
    void anotar(const std::string& linha);
    std::vector<double> falhas(const std::string& porta) const;
    int64_t abertas() const;

    const std::string estacao_;
    int log_ = -1;
    // One operator: a decision is taken on what the last one left.
    std::mutex decisoes_;
    std::mutex mutex_;
    std::condition_variable avisado_;
    std::deque<std::string> portasPausadas_;
    bool parar_ = false;
    std::thread atendente_;
};
