#pragma once

#include <atomic>
#include <cstdint>
#include <string>

// Records product pre-labels as the product screen does (the pre-label and
// its queued journal row in one transaction) and queues each label's job to
// a port. Keeps a bounded number of labels in flight, as an operator's runs
// do, so a long run holds no huge queue.
class PrelabelRecorder {
public:
    PrelabelRecorder(std::string porta, std::string estacao);

    void registrar(int64_t quantas);

private:
    void registrarUma();
    void aguardarVaga() const;

    const std::string porta_;
    const std::string estacao_;
    double sequencialProduto_ = 0;
    double idFamilia_ = 0;
    double idLinhaProducao_ = 0;
    std::atomic<int64_t> enfileiradas_{0};
    std::atomic<int64_t> concluidas_{0};
};
