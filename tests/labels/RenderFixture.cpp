#include "RenderFixture.h"

#include <chrono>
#include <random>

#include "db/Query.h"
#include "host/StandardMessage.h"

namespace {

std::filesystem::path pastaTemporaria() {
    auto pasta = std::filesystem::temp_directory_path() /
                 ("label-render-tests-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(pasta);
    return pasta;
}

}  // namespace

RenderFixture::RenderFixture() : pasta(pastaTemporaria()), printer(pasta / "printer") {
    plant.exec("BEGIN VORNA.PKG_VORNA.SET_EMPRESA(1); END;");
    host::installStandardMessageWindow([this](const std::string& text, int size, bool) {
        std::lock_guard guard(mutex_);
        mensagens_.push_back({text, size});
    });
}

RenderFixture::~RenderFixture() {
    host::installStandardMessageWindow(nullptr);
}

RenderFixture::PastaRemovida::~PastaRemovida() {
    std::error_code ignorado;
    std::filesystem::remove_all(pasta, ignorado);
}

labels::TEtiqueta RenderFixture::novaEtiqueta() const {
    labels::TEtiqueta etq;
    etq.numeroCaixa = "6";
    etq.portaImpressora = printer.address();
    etq.idLayoutImpressao = 1;
    etq.idIdioma = db::Value(1.0);
    etq.codigoEmpresa = db::Value(1.0);
    etq.imprimeTesteira = true;
    return etq;
}

std::vector<std::string> RenderFixture::recebidas(size_t esperadas) {
    printer.waitForStored(esperadas, std::chrono::seconds(5));
    std::vector<std::string> etiquetas;
    for (size_t n = 1; n <= printer.storedCount(); ++n)
        etiquetas.push_back(printer.stored(n));
    return etiquetas;
}

std::vector<RenderFixture::Message> RenderFixture::mensagens() {
    std::lock_guard guard(mutex_);
    return mensagens_;
}

std::vector<std::string> RenderFixture::motivosDesfeitos() const {
    db::Query q("Data_Base");
    q.setText("select motivo from vorna_pcp.lote_entrada_cancelado order by data");
    q.open();
    std::vector<std::string> motivos;
    for (; !q.eof(); q.next())
        motivos.push_back(q.field(0).asString());
    return motivos;
}

void RenderFixture::criarLoteDaEtiqueta(labels::TGeraEtiquetaTesteira& job, int64_t id) const {
    plant.exec("insert into vorna_pcp.lote_entrada (id_lote_entrada, numero_caixa) values (" +
               std::to_string(id) + ", '" + job.etiqueta.numeroCaixa + "')");
    job.etiqueta.geraLoteEntrada = true;
    job.etiqueta.idLoteEntradaGerado = db::Value(static_cast<double>(id));
}
