#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "JobPlant.h"
#include "capture-printer/CapturePrinter.h"
#include "labels/engine/TGeraEtiquetaTesteira.h"

// The demo plant, a capture printer on loopback and the operator's messages,
// for tests that render labels.
class RenderFixture : public ::testing::Test {
protected:
    struct Message {
        std::string text;
        int fontSize;
    };

    RenderFixture();
    ~RenderFixture() override;

    // A job of the demo's product pre-label 6 to the capture printer.
    labels::TEtiqueta novaEtiqueta() const;
    // The bytes of every label the printer received, in order.
    std::vector<std::string> recebidas(size_t esperadas);
    std::vector<Message> mensagens();
    // The reasons with which lots were undone, in order.
    std::vector<std::string> motivosDesfeitos() const;
    // A lot for the job to undo, as lot recording would have made it.
    void criarLoteDaEtiqueta(labels::TGeraEtiquetaTesteira& job, int64_t id) const;

    // Removes its folder once the printer, declared after it, has stored a
    // label that arrives late.
    struct PastaRemovida {
        std::filesystem::path pasta;
        ~PastaRemovida();
    };

    JobPlant plant;
    std::filesystem::path pasta;
    PastaRemovida pastaRemovida{pasta};
    capture::CapturePrinter printer;

private:
    std::mutex mutex_;
    std::vector<Message> mensagens_;
};
