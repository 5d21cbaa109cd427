#pragma once

class QWidget;

namespace errors {
class TF_Erro;
}

namespace plugin {

// The error dialog every library window reports to once DBSync ran.
extern errors::TF_Erro* F_Erro;

// Creates the shared objects in their order (error dialog, then the data
// module) and the platform glue they need, unless they exist already.
void iniciarBiblioteca();

// Waits for the label jobs, then destroys the overview screens still open
// and the shared objects in their creation order.
void liberarBiblioteca();

// Overview screens shown non-modally: they outlive the call that showed them.
void guardarTelaNaoModal(QWidget* screen);

}  // namespace plugin
