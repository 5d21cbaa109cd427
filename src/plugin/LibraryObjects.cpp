#include "plugin/LibraryObjects.h"

#include <QPointer>
#include <QWidget>
#include <memory>
#include <vector>

#include "errors/TF_Erro.h"
#include "errors/TF_MensagemPadrao.h"
#include "framework/GridLocalizer.h"
#include "framework/HandlerGuard.h"
#include "framework/QtApplication.h"
#include "framework/QtUiHandOver.h"
#include "framework/TF_PesquisaGlobal.h"
#include "framework/TF_PesquisaGlobal2.h"
#include "framework/TF_PesquisaGlobal5.h"
#include "framework/TF_PesquisaGlobal5Report.h"
#include "host/DataModuleLibrary.h"
#include "host/UiHandOver.h"
#include "plugin/LabelJobsDrain.h"
#include "plugin/LibraryDataFolder.h"

namespace plugin {

framework::TF_PesquisaGlobal* F_PesquisaGlobal = nullptr;
framework::TF_PesquisaGlobal2* F_PesquisaGlobal2 = nullptr;
framework::TF_PesquisaGlobal5* F_PesquisaGlobal5 = nullptr;
framework::TF_PesquisaGlobal5Report* F_PesquisaGlobal5Report = nullptr;
errors::TF_Erro* F_Erro = nullptr;

namespace {

std::vector<QPointer<QWidget>>& telasNaoModais() {
    static std::vector<QPointer<QWidget>> screens;
    return screens;
}

template <typename Object>
void liberar(Object*& reference) {
    std::unique_ptr<Object> object(reference);
    reference = nullptr;
}

template <typename Object>
void criar(Object*& reference) {
    if (!reference)
        reference = new Object();
}

}  // namespace

void iniciarBiblioteca() {
    if (host::DataModule_Library)
        return;
    framework::ensureApplication();
    host::installUiHandOver(std::make_shared<framework::QtUiHandOver>());
    errors::installMensagemPadrao();
    criar(F_PesquisaGlobal);
    criar(F_PesquisaGlobal2);
    criar(F_PesquisaGlobal5);
    criar(F_PesquisaGlobal5Report);
    criar(F_Erro);
    auto dataModule = std::make_unique<host::TDataModule_Library>();
    // The data module's creation handler: the grid texts of
    // "traducaodevexpress.ini". The localiser is the grids', so it loads
    // here, above both.
    framework::DataModuleCreate(pastaTraducaoGrades());
    host::DataModule_Library = dataModule.release();
}

void guardarTelaNaoModal(QWidget* screen) {
    telasNaoModais().emplace_back(screen);
}

void liberarBiblioteca() {
    aguardarTrabalhosEtiqueta();
    for (QPointer<QWidget>& screen : telasNaoModais())
        delete screen.data();
    telasNaoModais().clear();
    framework::installErrorHandler(nullptr);
    liberar(F_PesquisaGlobal);
    liberar(F_PesquisaGlobal2);
    liberar(F_PesquisaGlobal5);
    liberar(F_PesquisaGlobal5Report);
    liberar(F_Erro);
    liberar(host::DataModule_Library);
}

}  // namespace plugin
