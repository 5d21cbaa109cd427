#include "screens/ImpressaoPreEtiqueta.h"

#include <QString>

#include "db/NumberText.h"
#include "framework/MessageBoxService.h"
#include "host/DatabaseHelpers.h"
#include "screens/TF_PreEtiqueta.h"

namespace screens {

bool confirmarEnvioImpressora() {
    return framework::messageDlg("Deseja enviar os dados para impressora?",
                                 framework::MessageType::Confirmation,
                                 framework::Yes | framework::No) == framework::mrYes;
}

bool abrirLayoutAtivo(db::Query& Q_Layout, double idLayout) {
    Q_Layout.close();
    Q_Layout.sql().assign({
        "select id_layout_exp, id_idioma, ativo",
        "  from vorna_ven.layout_exp",
        " where id_layout_exp = :id_layout_exp",
    });
    Q_Layout.paramByName("id_layout_exp").setAsFloat(idLayout);
    Q_Layout.open();
    if (!Q_Layout.isEmpty() && Q_Layout.fieldByName("ATIVO").asFloat() != 0)
        return true;
    framework::messageDlg(
        QString::fromStdString("Layout (" + db::floatToStr(idLayout) +
                               ") encontra-se Inativo! Alterar o layout no Produto Origem para "
                               "prosseguir com a copia!"),
        framework::MessageType::Warning, framework::Ok);
    return false;
}

db::Value empresaDaLinhaAtual(TF_PreEtiqueta& overview) {
    const double empresa = overview.linhaAtual("CODIGO_EMPRESA");
    return empresa != 0 ? db::Value(empresa) : host::obterEmpresaConectada();
}

}  // namespace screens
