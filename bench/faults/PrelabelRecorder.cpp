#include "PrelabelRecorder.h"

#include "workstation/PrelabelRecording.h"

#include <chrono>
#include <stdexcept>
#include <thread>

#include "db/Command.h"
#include "db/Query.h"
#include "labels/engine/PrintJournal.h"
#include "labels/engine/TGeraEtiquetaTesteira.h"

namespace {

using namespace std::chrono_literals;

constexpr const char* kBanco = "Data_Base";
constexpr int64_t kEmVoo = 500;

}  // namespace

// The product, family and line of a demo pre-label the product layout prints.
PrelabelRecorder::PrelabelRecorder(std::string porta, std::string estacao)
    : porta_(std::move(porta)), estacao_(std::move(estacao)) {
    db::Query modelo(kBanco);
    modelo.sql().assign({
        "select e.sequencial_produto, e.id_familia_rendimento, e.id_linha_producao",
        "  from vorna_pcp.pre_etiqueta e",
        "  join vorna_pcp.linha_producao l on l.id_linha_producao = e.id_linha_producao",
        " order by e.id_pre_etiqueta",
    });
    modelo.open();
    if (modelo.isEmpty())
        throw std::runtime_error("the plant holds no pre-label to copy");
    sequencialProduto_ = modelo.field(0).asFloat();
    idFamilia_ = modelo.field(1).asFloat();
    idLinhaProducao_ = modelo.field(2).asFloat();
}

void PrelabelRecorder::registrar(int64_t quantas) {
    for (int64_t i = 0; i < quantas; ++i) {
        aguardarVaga();
        registrarUma();
    }
}

void PrelabelRecorder::aguardarVaga() const {
    while (enfileiradas_ - concluidas_ >= kEmVoo)
        std::this_thread::sleep_for(2ms);
}

void PrelabelRecorder::registrarUma() {
    const labels::JournalEntry registro = registroDeNovaPreEtiqueta(porta_);

    db::Command insert(kBanco);
    insert.sql().assign({
        "begin",
        "insert into vorna_pcp.pre_etiqueta",
        "  (id_pre_etiqueta, usuario_criacao, data_criacao, sequencial_produto,",
        "   id_familia_rendimento, id_linha_producao)",
        "values",
        "  (:seq, user, sysdate, :sequencial_produto, :id_familia_rendimento,",
        "   :id_linha_producao);",
    });
    for (const std::string& line : labels::PrintJournal::insercaoFila())
        insert.sql().add(line);
    insert.sql().add(";");
    insert.sql().add("end;");
    insert.paramByName("seq").setAsFloat(registro.idPreEtiqueta.asFloat());
    insert.paramByName("sequencial_produto").setAsFloat(sequencialProduto_);
    insert.paramByName("id_familia_rendimento").setAsFloat(idFamilia_);
    insert.paramByName("id_linha_producao").setAsFloat(idLinhaProducao_);
    labels::PrintJournal::atribuirFila(insert.params(), registro, estacao_);
    insert.execute();

    labels::TEtiqueta etq = registro.etiqueta({});
    etq.aoConcluirImpressao = [this](double, labels::PrintState) { ++concluidas_; };
    ++enfileiradas_;
    labels::TGeraEtiquetaTesteira::CriarEtq(etq, false);
}
