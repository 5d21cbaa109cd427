#include "labels/engine/PrintState.h"

#include <array>
#include <utility>

#include "db/Exceptions.h"

namespace labels {

namespace {

constexpr std::array<std::pair<PrintState, const char*>, 6> kCodigos{{
    {PrintState::Queued, "FILA"},
    {PrintState::Sending, "ENVIANDO"},
    {PrintState::Sent, "ENVIADA"},
    {PrintState::Confirmed, "CONFIRMADA"},
    {PrintState::Failed, "FALHA"},
    {PrintState::Cancelled, "CANCELADA"},
}};

}  // namespace

std::string codigoSituacao(PrintState state) {
    for (const auto& [situacao, codigo] : kCodigos) {
        if (situacao == state)
            return codigo;
    }
    return "FILA";
}

PrintState situacaoDoCodigo(const std::string& code) {
    for (const auto& [situacao, codigo] : kCodigos) {
        if (code == codigo)
            return situacao;
    }
    throw db::GeneralError("Situação de impressão desconhecida: " + code);
}

bool impressa(PrintState state) {
    return state == PrintState::Confirmed || state == PrintState::Sent;
}

}  // namespace labels
