#include "plugin/PreEtiquetaExports.h"

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "db/Database.h"
#include "db/Exceptions.h"
#include "db/NumberText.h"
#include "errors/TF_Erro.h"
#include "framework/LanguageDispatcher.h"
#include "framework/MessageBoxService.h"
#include "host/DataModuleLibrary.h"
#include "host/DatabaseHelpers.h"
#include "plugin/LibraryObjects.h"
#include "plugin/ServerClockGuard.h"
#include "screens/TF_PreEtiqueta.h"

namespace {

std::vector<std::string> linhas(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// A missing or non-numeric language is Portuguese.
int idioma(const db::Database& database) {
    try {
        return static_cast<int>(db::strToInt(database.param("LANGUAGE")));
    } catch (const db::ConversionError&) {
        return framework::TsiLangDispatcher::Portuguese;
    }
}

}  // namespace

extern "C" {

__attribute__((visibility("default"))) void DBSync(int32_t, db::ConnectionHandle handle, int32_t) {
    plugin::iniciarBiblioteca();
    errors::installErrorDialog(*plugin::F_Erro);
    db::Database& database = host::DataModule_Library->Database1();
    database.close();
    database.attach(handle);
    const std::string parametros = host::lerParametrosSessao();
    database.detach();
    database.setParams(linhas(parametros));
    database.attach(handle);
    framework::siLangDispatcher_Main().setActiveLanguage(idioma(database));
}

__attribute__((visibility("default"))) void Ex_F_PreEtiqueta(int32_t, uint8_t modal) {
    plugin::iniciarBiblioteca();
    auto* screen = new screens::TF_PreEtiqueta();
    screens::F_PreEtiqueta = screen;
    if (!modal) {
        plugin::guardarTelaNaoModal(screen);
        screen->show();
        return;
    }
    std::unique_ptr<screens::TF_PreEtiqueta> owned(screen);
    if (!plugin::relogioAceito(plugin::agoraLocal(), host::obterDataHoraServidor())) {
        framework::messageDlg(
            QString::fromUtf8("Data/hora do servidor é muito diferente do computador local."),
            framework::MessageType::Warning, framework::Ok);
        return;
    }
    screen->exec();
}

__attribute__((visibility("default"))) void LibExit() {
    plugin::liberarBiblioteca();
}
}
