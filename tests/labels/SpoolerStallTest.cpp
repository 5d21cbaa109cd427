#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <optional>
#include <thread>

#include "LoopbackListener.h"
#include "PrinterSettingsFile.h"
#include "RenderFixture.h"
#include "host/StandardMessage.h"
#include "labels/engine/BloqueioImpressaoPorta.h"
#include "labels/engine/LabelJobQueue.h"
#include "labels/engine/PastaImpressao.h"
#include "labels/engine/TGeraEtiquetaTesteira.h"
#include "plant/DemoLayouts.h"

using namespace std::chrono_literals;

namespace {

// The spooler a thread started within this object's life talks to: libcups
// reads CUPS_SERVER once per thread.
class SpoolerServer {
public:
    explicit SpoolerServer(uint16_t port) : previous_(optional(std::getenv("CUPS_SERVER"))) {
        ::setenv("CUPS_SERVER", ("127.0.0.1:" + std::to_string(port)).c_str(), 1);
    }
    ~SpoolerServer() {
        if (previous_)
            ::setenv("CUPS_SERVER", previous_->c_str(), 1);
        else
            ::unsetenv("CUPS_SERVER");
    }
    SpoolerServer(const SpoolerServer&) = delete;
    SpoolerServer& operator=(const SpoolerServer&) = delete;

private:
    static std::optional<std::string> optional(const char* value) {
        return value ? std::optional<std::string>(value) : std::nullopt;
    }
    std::optional<std::string> previous_;
};

uint16_t closedPort() {
    return labels_test::LoopbackListener().port();
}

class SpoolerStall : public RenderFixture {
protected:
    ~SpoolerStall() override { labels::LabelJobQueue::global().waitForAll(); }

    labels_test::PrinterSettingsFile settings{{}, {{"spoolerTimeoutMs", "500"}}};
};

}  // namespace

TEST_F(SpoolerStall, AStalledSpoolerFailsWithinTheTimeOutAndFreesThePortLock) {
    labels_test::LoopbackListener stalled;
    SpoolerServer server(stalled.port());
    labels::TEtiqueta paraSpooler = novaEtiqueta();
    paraSpooler.portaImpressora = "TSPRN";

    const auto inicio = std::chrono::steady_clock::now();
    // As a port job does: the lock is held for the whole label.
    std::thread trabalhoParado([&] {
        std::lock_guard bloqueio(labels::bloqueioImpressaoPorta);
        EXPECT_FALSE(labels::TGeraEtiquetaTesteira(paraSpooler, false).imprimirEtiqueta(false));
    });
    std::this_thread::sleep_for(100ms);
    labels::TGeraEtiquetaTesteira::CriarEtq(novaEtiqueta(), false);

    EXPECT_TRUE(printer.waitForStored(1, 20s));
    trabalhoParado.join();
    // Without a time-out libcups waits a minute per request.
    EXPECT_LT(std::chrono::steady_clock::now() - inicio, 20s);
    ASSERT_EQ(mensagens().size(), 1u);
    EXPECT_EQ(mensagens()[0].text.rfind("Problemas ao abrir conexão com a porta TSPRN da "
                                        "impressora !\r",
                                        0),
              0u)
        << mensagens()[0].text;
    EXPECT_NE(mensagens()[0].text.find("timed out"), std::string::npos) << mensagens()[0].text;
}

TEST_F(SpoolerStall, AFieldListLabelWithTheSpoolerDownIsShownUndoneAndTheNextGoesOn) {
    const uint16_t porta = closedPort();
    SpoolerServer server(porta);
    labels::TEtiqueta etq = novaEtiqueta();
    etq.idLayoutImpressao = plant::kLayoutProductFieldList;
    etq.usaSpoolImpressora = true;
    labels::TGeraEtiquetaTesteira job(etq, false);
    criarLoteDaEtiqueta(job, 980);

    std::thread([&] {
        EXPECT_FALSE(job.imprimirEtiqueta(false));
        EXPECT_FALSE(job.imprimirEtiqueta(false));
    }).join();

    EXPECT_EQ(motivosDesfeitos(), std::vector<std::string>{"04-Falha na impressão"});
    EXPECT_FALSE(
        std::filesystem::exists(labels::pastaImpressao() / ("etiqueta_" + etq.numeroCaixa)));
    ASSERT_EQ(mensagens().size(), 2u);
    for (const auto& mensagem : mensagens()) {
        EXPECT_EQ(mensagem.text.rfind("Impressora Padrão não localizada !\r", 0), 0u);
        EXPECT_NE(
            mensagem.text.find("Cannot reach the spooler at 127.0.0.1:" + std::to_string(porta)),
            std::string::npos)
            << mensagem.text;
        EXPECT_EQ(mensagem.text.find("Success"), std::string::npos) << mensagem.text;
        EXPECT_EQ(mensagem.fontSize, 9);
    }
}

TEST_F(SpoolerStall, SpoolerJobsWaitingOnTheOperatorDoNotHoldBackAPortJob) {
    std::mutex mutex;
    std::condition_variable changed;
    int abertas = 0;
    bool fechar = false;
    host::installStandardMessageWindow([&](const std::string&, int, bool) {
        std::unique_lock guard(mutex);
        ++abertas;
        changed.notify_all();
        changed.wait(guard, [&] { return fechar; });
    });
    labels::TEtiqueta semLayout = novaEtiqueta();
    semLayout.usaSpoolImpressora = true;
    semLayout.idLayoutImpressao = 999;
    for (int i = 0; i < 2; ++i)
        labels::TGeraEtiquetaTesteira::CriarEtq(semLayout, false);
    {
        std::unique_lock guard(mutex);
        ASSERT_TRUE(changed.wait_for(guard, 20s, [&] { return abertas == 2; }));
    }

    labels::TGeraEtiquetaTesteira::CriarEtq(novaEtiqueta(), false);
    EXPECT_TRUE(printer.waitForStored(1, 20s));

    {
        std::lock_guard guard(mutex);
        fechar = true;
    }
    changed.notify_all();
    labels::LabelJobQueue::global().waitForAll();
}
