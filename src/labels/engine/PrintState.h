#pragma once

#include <string>

namespace labels {

// A label's printing state, as the journal stores it.
enum class PrintState {
    Queued,     // FILA: waiting for its port
    Sending,    // ENVIANDO: its bytes may have reached the printer
    Sent,       // ENVIADA: handed to a printer that cannot confirm
    Confirmed,  // CONFIRMADA
    Failed,     // FALHA, with the reason
    Cancelled,  // CANCELADA
};

std::string codigoSituacao(PrintState state);
PrintState situacaoDoCodigo(const std::string& code);
// Confirmed or sent: the label is on paper as far as anything can tell.
bool impressa(PrintState state);

}  // namespace labels
