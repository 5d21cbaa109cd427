#pragma once

#include <string>

#include "labels/zpl/TParametrosEtiquetaList.h"

namespace labels {

// Texts are UTF-8 throughout.

// Sends a text to a printer port: "GENERIC" (any case) as a raw spooler job,
// "TSPRN" through the printer text channel, any other name as a device, a
// network printer or an existing file, written as UTF-8 followed by CR LF.
// Raises db::GeneralError with the port message and, after a carriage
// return, the cause on any failure (a network printer that does not confirm
// the label, or reports a fault, included); shows nothing.
void enviarPortaImpressora(const std::string& texto, const std::string& portaImpressora);

// Sends a text unchanged (no line break added) as a raw job to the first
// installed printer whose name contains the fragment (any case), which then
// stays the process's current printer; with no match, to the current printer.
// Raises db::GeneralError when the job cannot be completed.
void imprimirSpoolerRaw(const std::string& fragmentoNome, const std::string& texto);

// "Problemas ao abrir conexão com a porta " + port + " da impressora !", its
// control characters shown as "?".
std::string mensagemConexaoPorta(const std::string& portaImpressora);

// Loads the ZPL layout for the resolution (the station's when empty), checks
// that every parameter of its statement (or of the replacement statement,
// when not empty) is declared, runs it and sends one filled ZPL text per row
// to the port, recording the layout's use after each. Raises
// db::GeneralError with the layout's message on any refusal; database and
// port errors pass unchanged. Returns true once every row was sent.
bool imprimirEtiquetaZPL(const TParametrosEtiquetaList& parametros,
                         const std::string& portaImpressora, const std::string& sqlSubstituto,
                         double idLayout, const std::string& codigoResolucao);

}  // namespace labels
