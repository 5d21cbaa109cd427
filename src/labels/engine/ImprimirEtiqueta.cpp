#include <cmath>

#include "db/Exceptions.h"
#include "db/NumberText.h"
#include "db/Query.h"
#include "labels/engine/ImpressaoListaCampos.h"
#include "labels/engine/ParametrosEtiquetaJob.h"
#include "labels/engine/TGeraEtiquetaTesteira.h"
#include "labels/zpl/U_EtiquetaZPL.h"

namespace labels {

namespace {

constexpr int32_t kFonteMensagemLayout = 20;

bool temLayoutSecundario(const TEtiqueta& etiqueta) {
    return std::trunc(etiqueta.idLayoutImpressaoSecundaria) > 0;
}

void abrirLayout(db::Query& layout, double idLayout) {
    layout.sql().add(
        "SELECT /*PRG #8214*/ L.ID_LAYOUT_EXP,        L.DESCRICAO,        L.PREFIXO,        "
        "L.EXTENSAO,        L.TIPO,        L.ID_IDIOMA,        L.SQL,        L.ATIVO,        "
        "NVL(L.NOVO_LAYOUT, 0) NOVO_LAYOUT  FROM VORNA_VEN.LAYOUT_EXP L  WHERE L.ID_LAYOUT_EXP = "
        ":ID_LAYOUT ");
    layout.paramByName("ID_LAYOUT").setAsFloat(idLayout);
    layout.open();
}

bool imprimirLayoutZpl(TGeraEtiquetaTesteira& worker, db::Query& layout, double idLayout) {
    try {
        db::Query usados(worker.dataBaseNameThread);
        usados.setText(layout.fieldByName("SQL").asString());
        TParametrosEtiquetaList parametros;
        declararParametrosZpl(worker.etiqueta, worker.quantidadeEtiquetasInternas, usados.params(),
                              parametros);
        return imprimirEtiquetaZPL(parametros, worker.etiqueta.portaImpressora,
                                   worker.etiqueta.sqlFixaImpressao, idLayout, "");
    } catch (const db::Abort&) {
        return false;
    } catch (const std::exception& erro) {
        worker.mostrarMensagem(erro.what(), kFonteMensagemLayout);
        return false;
    }
}

}  // namespace

bool TGeraEtiquetaTesteira::imprimirEtiqueta(bool secundaria) {
    if (secundaria && !temLayoutSecundario(etiqueta))
        return true;
    const double idLayout =
        secundaria ? etiqueta.idLayoutImpressaoSecundaria : etiqueta.idLayoutImpressao;

    db::Query layout(dataBaseNameThread);
    abrirLayout(layout, idLayout);
    if (layout.isEmpty()) {
        mostrarMensagem(
            "Verifique a existência do Layout Informado(" + db::floatToStr(idLayout) + ")!",
            kFonteMensagemLayout);
        throw db::Abort();
    }
    const bool impressa = layout.fieldByName("NOVO_LAYOUT").asFloat() == 1
                              ? imprimirLayoutZpl(*this, layout, idLayout)
                              : ImpressaoListaCampos(*this, layout, idLayout).imprimir();
    etiquetaImpressa = impressa;
    return impressa;
}

void TGeraEtiquetaTesteira::mostrarMensagem(const std::string& texto, int32_t tamanhoFonte) {
    mensagemSincronizada = texto;
    tamanhoFonteMsg = tamanhoFonte;
    disparaSomErro = true;
    mostrarMensagemSincronizada();
}

}  // namespace labels
