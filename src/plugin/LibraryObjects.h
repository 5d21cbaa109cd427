#pragma once

class QWidget;

namespace errors {
class TF_Erro;
}

namespace framework {
class TF_PesquisaGlobal;
class TF_PesquisaGlobal2;
class TF_PesquisaGlobal5;
class TF_PesquisaGlobal5Report;
}  // namespace framework

namespace plugin {

// The search dialogs of the framework's toolkit, shared by every screen.
extern framework::TF_PesquisaGlobal* F_PesquisaGlobal;
extern framework::TF_PesquisaGlobal2* F_PesquisaGlobal2;
extern framework::TF_PesquisaGlobal5* F_PesquisaGlobal5;
extern framework::TF_PesquisaGlobal5Report* F_PesquisaGlobal5Report;

// The error dialog every library window reports to once DBSync ran.
extern errors::TF_Erro* F_Erro;

// Creates the shared objects in their order (the four search dialogs, the
// error dialog, then the data module) and the platform glue they need, unless
// they exist already.
void iniciarBiblioteca();

// Waits for the label jobs, then destroys the overview screens still open
// and the shared objects in their creation order.
void liberarBiblioteca();

// Overview screens shown non-modally: they outlive the call that showed them.
void guardarTelaNaoModal(QWidget* screen);

}  // namespace plugin
