#include "FaultOperator.h"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

#include "PrintedLabels.h"
#include "db/Query.h"
#include "labels/engine/PrintJournal.h"
#include "labels/engine/PrintQueue.h"

namespace {

using namespace std::chrono_literals;

constexpr const char* kBanco = "Data_Base";
// How long the operator takes to read the pause message.
constexpr auto kLeitura = 20ms;

}  // namespace

FaultOperator::FaultOperator(std::string estacao, const std::filesystem::path& log)
    : estacao_(std::move(estacao)) {
    log_ = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (log_ < 0)
        throw std::runtime_error("cannot write " + log.string());
    labels::PrintQueue::global().aoPausar([this](const std::string& porta, const std::string&) {
        anotar("S");
        {
            std::lock_guard guard(mutex_);
            portasPausadas_.push_back(porta);
        }
        avisado_.notify_all();
    });
    atendente_ = std::thread([this] { atender(); });
}

FaultOperator::~FaultOperator() {
    {
        std::lock_guard guard(mutex_);
        parar_ = true;
    }
    avisado_.notify_all();
    atendente_.join();
    labels::PrintQueue::global().aoPausar({});
    ::close(log_);
}

void FaultOperator::anotar(const std::string& linha) {
    const std::string texto = linha + '\n';
    if (::write(log_, texto.data(), texto.size()) != static_cast<ssize_t>(texto.size()))
        throw std::runtime_error("the operator's log could not be written");
}

void FaultOperator::atender() {
    std::unique_lock guard(mutex_);
    for (;;) {
        avisado_.wait(guard, [this] { return parar_ || !portasPausadas_.empty(); });
        if (parar_)
            return;
        const std::string porta = portasPausadas_.front();
        portasPausadas_.pop_front();
        guard.unlock();
        std::this_thread::sleep_for(kLeitura);
        repetirFalhas(porta);
        guard.lock();
    }
}

// As "Repetir todas as falhas" does: a label still queued from an earlier
// retry is not queued again.
int FaultOperator::repetirFalhas(const std::string& porta) {
    std::lock_guard decisao(decisoes_);
    int repetidas = 0;
    for (const double id : falhas(porta)) {
        if (labels::PrintQueue::global().viva(id))
            continue;
        repetir(id, true);
        ++repetidas;
    }
    return repetidas;
}

void FaultOperator::repetir(double id, bool reimpressao) {
    const labels::JournalEntry entrada = labels::PrintJournal(kBanco).entrada(id);
    if (reimpressao)
        anotar("R " + std::to_string(static_cast<int64_t>(entrada.idPreEtiqueta.asFloat())));
    labels::PrintQueue::global().repetir(entrada, kBanco);
}

std::vector<double> FaultOperator::falhas(const std::string& porta) const {
    db::Query query(kBanco);
    query.sql().add("select id_impressao_etiqueta from vorna_pcp.impressao_etiqueta");
    query.sql().add(" where estacao = :estacao and situacao = 'FALHA'");
    if (!porta.empty())
        query.sql().add("   and porta = :porta");
    query.sql().add(" order by id_impressao_etiqueta");
    query.paramByName("estacao").setAsString(estacao_);
    if (!porta.empty())
        query.paramByName("porta").setAsString(porta);
    query.open();
    std::vector<double> ids;
    for (; !query.eof(); query.next())
        ids.push_back(query.field(0).asFloat());
    return ids;
}

FaultOperator::Recuperacao FaultOperator::recuperar(const std::filesystem::path& printerFolder) {
    Recuperacao achado;
    const auto naCaixa = printedLabels(printerFolder);
    std::unique_lock decisao(decisoes_);
    for (const labels::JournalEntry& entrada : labels::PrintJournal(kBanco).pendentes(estacao_)) {
        const auto preEtiqueta = static_cast<int64_t>(entrada.idPreEtiqueta.asFloat());
        if (entrada.situacao == labels::PrintState::Queued) {
            ++achado.fila;
            repetir(entrada.id, false);
        } else if (naCaixa.count(preEtiqueta) == 0) {
            ++achado.enviandoRepetidas;
            repetir(entrada.id, true);
        } else {
            ++achado.enviandoNaCaixa;
            anotar("C " + std::to_string(preEtiqueta));
            labels::PrintQueue::global().cancelar(entrada.id, "Impressa na caixa", kBanco);
        }
    }
    decisao.unlock();
    achado.falhas = repetirFalhas({});
    return achado;
}

int64_t FaultOperator::abertas() const {
    db::Query query(kBanco);
    query.sql().add("select count(*) from vorna_pcp.impressao_etiqueta");
    query.sql().add(" where estacao = :estacao");
    query.sql().add("   and situacao in ('FILA', 'ENVIANDO', 'FALHA')");
    query.paramByName("estacao").setAsString(estacao_);
    query.open();
    return static_cast<int64_t>(query.field(0).asFloat());
}

bool FaultOperator::aguardarDesfechos(std::chrono::seconds semProgresso) {
    auto ultimoProgresso = std::chrono::steady_clock::now();
    for (int64_t antes = abertas(); antes > 0;) {
        std::this_thread::sleep_for(200ms);
        const int64_t agora = abertas();
        if (agora < antes)
            ultimoProgresso = std::chrono::steady_clock::now();
        else if (std::chrono::steady_clock::now() - ultimoProgresso > semProgresso)
            return false;
        antes = agora;
    }
    return true;
}
