#include <string>

#include "db/Exceptions.h"
#include "labels/engine/TGeraEtiquetaTesteira.h"

// Validation, box numbering and lot recording come with a later version of
// the engine. A job that asks for them must fail visibly: skipping them would
// print labels for boxes that were never checked, numbered or recorded.

namespace labels {

namespace {

[[noreturn]] void etapaIndisponivel(const std::string& etapa) {
    throw db::GeneralError("A etapa \"" + etapa +
                           "\" da etiqueta ainda não está disponível nesta versão.");
}

}  // namespace

std::string TGeraEtiquetaTesteira::gerarNumeroCaixa() {
    etapaIndisponivel("numeração de caixa");
}

void TGeraEtiquetaTesteira::validarEtiqueta() {
    etapaIndisponivel("validação");
}

void TGeraEtiquetaTesteira::gravarLoteEntrada() {
    etapaIndisponivel("gravação do lote de entrada");
}

void TGeraEtiquetaTesteira::atualizarLoteAbate() {
    etapaIndisponivel("vínculo com os lotes de abate");
}

}  // namespace labels
