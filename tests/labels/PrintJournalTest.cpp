#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "BarCodeOf.h"
#include "PrinterSettingsFile.h"
#include "RenderFixture.h"
#include "db/NumberText.h"
#include "db/Query.h"
#include "host/DatabaseHelpers.h"
#include "labels/engine/LabelJobQueue.h"
#include "labels/engine/PrintJournal.h"
#include "labels/engine/PrintQueue.h"
#include "plant/DemoLayouts.h"

using labels::JournalEntry;
using labels::PrintQueue;
using labels::PrintState;

namespace {

constexpr const char* kEstacao = "BALANCA08";
constexpr const char* kBanco = "Data_Base";

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Journaled labels of the demo product through the engine, with the
// outcomes their jobs report and the pauses the operator is told of.
class PrintJournalTest : public RenderFixture {
protected:
    PrintJournalTest() {
        setenv("ClientName", kEstacao, 1);
        PrintQueue::global().aoPausar([this](const std::string& porta, const std::string&) {
            std::lock_guard guard(mutex_);
            pausas_.push_back(porta);
        });
    }
    ~PrintJournalTest() override {
        labels::LabelJobQueue::global().waitForAll();
        PrintQueue::global().descartarRetidas();
        PrintQueue::global().aoPausar({});
        unsetenv("ClientName");
    }

    // A pre-label and its queued journal row, as the quantity screen records
    // them, printed to the port.
    JournalEntry imprimir(const std::string& porta) {
        const double seq = host::obterProximoSequencial("vorna_pcp.sq_pre_etiqueta");
        plant.exec(
            "insert into vorna_pcp.pre_etiqueta (id_pre_etiqueta, usuario_criacao, "
            "data_criacao, sequencial_produto, id_familia_rendimento, id_linha_producao) "
            "select " +
            db::floatToStr(seq) +
            ", user, sysdate, sequencial_produto, id_familia_rendimento, id_linha_producao "
            "from vorna_pcp.pre_etiqueta where id_pre_etiqueta = 6");
        JournalEntry entrada;
        entrada.id = host::obterProximoSequencial("vorna_pcp.sq_impressao_etiqueta");
        entrada.idPreEtiqueta = db::Value(seq);
        entrada.numeroCaixa = db::floatToStr(seq);
        entrada.porta = porta;
        entrada.idLayout = static_cast<double>(plant::kLayoutProductZpl);
        entrada.idIdioma = db::Value(1.0);
        entrada.codigoEmpresa = db::Value(1.0);
        journal.registrarFila(entrada, kEstacao);
        labels::TEtiqueta etq = entrada.etiqueta({});
        etq.aoConcluirImpressao = [this](double id, PrintState situacao) {
            std::lock_guard guard(mutex_);
            desfechos_[id] = situacao;
        };
        labels::TGeraEtiquetaTesteira::CriarEtq(etq, false);
        return entrada;
    }

    std::map<double, PrintState> desfechos() {
        labels::LabelJobQueue::global().waitForAll();
        std::lock_guard guard(mutex_);
        return desfechos_;
    }
    std::vector<std::string> pausas() {
        std::lock_guard guard(mutex_);
        return pausas_;
    }
    PrintState situacao(const JournalEntry& entrada) const {
        return journal.entrada(entrada.id).situacao;
    }
    std::multiset<std::string> eventosAuditados(const JournalEntry& entrada) const {
        db::Query query(kBanco);
        query.setText(
            "select evento from vorna_pcp.v_auditoria_impressao where id_impressao_etiqueta = " +
            db::floatToStr(entrada.id));
        query.open();
        std::multiset<std::string> eventos;
        for (; !query.eof(); query.next())
            eventos.insert(query.field(0).asString());
        return eventos;
    }
    // Pre-labels as the printer received them, in order.
    std::vector<std::string> caixasRecebidas(capture::CapturePrinter& impressora, size_t total) {
        impressora.waitForStored(total, std::chrono::seconds(5));
        std::vector<std::string> caixas;
        for (size_t n = 1; n <= impressora.storedCount(); ++n)
            caixas.push_back(barCodeOf(impressora.stored(n)));
        return caixas;
    }

    // A printer that refuses its first labels, then starts again healthy on
    // the same port.
    void consertarImpressora() {
        const uint16_t porta = defeituosa->port();
        defeituosa.reset();
        defeituosa.emplace(pasta / "consertada", porta);
    }

    const labels::PrintJournal journal{kBanco};
    std::optional<capture::CapturePrinter> defeituosa{std::in_place, pasta / "defeituosa", 0,
                                                      capture::Faults{.refuseConnections = true}};

private:
    std::mutex mutex_;
    std::map<double, PrintState> desfechos_;
    std::vector<std::string> pausas_;
};

}  // namespace

TEST_F(PrintJournalTest, EachAnswerOfThePrinterIsTheLabelsStateInTheJournal) {
    struct Case {
        const char* name;
        bool refused;
        bool portUnconfirmed;
        PrintState expected;
    };
    const Case cases[] = {
        {"confirmed", false, false, PrintState::Confirmed},
        {"a port set not to be asked", false, true, PrintState::Sent},
        {"refused", true, false, PrintState::Failed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string porta = c.refused ? defeituosa->address() : printer.address();
        labels_test::PrinterSettingsFile settings(
            {}, c.portUnconfirmed ? std::map<std::string, std::string>{{"unconfirmedPorts", porta}}
                                  : std::map<std::string, std::string>{});
        const JournalEntry entrada = imprimir(porta);
        EXPECT_EQ(desfechos().at(entrada.id), c.expected);
        const JournalEntry registrada = journal.entrada(entrada.id);
        EXPECT_EQ(registrada.situacao, c.expected);
        EXPECT_EQ(registrada.tentativas, 1);
        EXPECT_EQ(contains(registrada.motivo, "Não foi possível conectar"), c.refused)
            << registrada.motivo;
    }
    EXPECT_EQ(pausas(), std::vector<std::string>{defeituosa->address()});
    EXPECT_TRUE(mensagens().empty());
}

TEST_F(PrintJournalTest, AFailurePausesItsPortOnceHoldingTheLabelsBehindItAndAHeldOneCancels) {
    const std::string porta = defeituosa->address();
    const JournalEntry falhou = imprimir(porta);
    const JournalEntry segunda = imprimir(porta);
    const JournalEntry terceira = imprimir(porta);
    const JournalEntry quarta = imprimir(porta);

    EXPECT_EQ(desfechos(), (std::map<double, PrintState>{{falhou.id, PrintState::Failed}}));
    EXPECT_EQ(pausas(), std::vector<std::string>{porta});
    EXPECT_EQ(PrintQueue::global().retidas(porta),
              (std::vector<double>{segunda.id, terceira.id, quarta.id}));
    EXPECT_EQ(situacao(segunda), PrintState::Queued);

    EXPECT_TRUE(PrintQueue::global().cancelar(terceira.id, "Caixa descartada", kBanco));
    EXPECT_EQ(desfechos().at(terceira.id), PrintState::Cancelled);
    EXPECT_EQ(situacao(terceira), PrintState::Cancelled);
    EXPECT_EQ(PrintQueue::global().retidas(porta), (std::vector<double>{segunda.id, quarta.id}));
    EXPECT_TRUE(mensagens().empty());
}

TEST_F(PrintJournalTest, ARetryPrintsTheSameLabelAheadOfTheHeldOnesAndTheAuditShowsItsStory) {
    const std::string porta = defeituosa->address();
    const JournalEntry falhou = imprimir(porta);
    const JournalEntry segunda = imprimir(porta);
    const JournalEntry terceira = imprimir(porta);
    desfechos();
    consertarImpressora();

    PrintQueue::global().repetir(journal.entrada(falhou.id), kBanco);
    // Asked again before it printed: still one print.
    PrintQueue::global().repetir(journal.entrada(falhou.id), kBanco);

    EXPECT_EQ(
        caixasRecebidas(*defeituosa, 3),
        (std::vector<std::string>{falhou.numeroCaixa, segunda.numeroCaixa, terceira.numeroCaixa}));
    desfechos();
    const JournalEntry repetida = journal.entrada(falhou.id);
    EXPECT_EQ(repetida.situacao, PrintState::Confirmed);
    EXPECT_EQ(repetida.tentativas, 2);
    for (const JournalEntry& entrada : {segunda, terceira})
        EXPECT_EQ(situacao(entrada), PrintState::Confirmed);
    EXPECT_TRUE(PrintQueue::global().retidas(porta).empty());
    EXPECT_FALSE(PrintQueue::global().pausada(porta));
    EXPECT_EQ(eventosAuditados(falhou),
              (std::multiset<std::string>{"FILA", "FALHA", "REPETIDA", "CONFIRMADA"}));
    EXPECT_EQ(pausas().size(), 1u);
}
