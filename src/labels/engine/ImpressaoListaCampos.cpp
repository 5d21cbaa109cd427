#include "labels/engine/ImpressaoListaCampos.h"

#include "db/Exceptions.h"
#include "db/NumberText.h"
#include "db/Query.h"
#include "host/DatabaseHelpers.h"
#include "host/TextConversions.h"
#include "labels/engine/EscritaEtiquetaListaCampos.h"
#include "labels/engine/ParametrosEtiquetaJob.h"
#include "labels/engine/TGeraEtiquetaTesteira.h"
#include "labels/zpl/U_EtiquetaZPL.h"

namespace labels {

namespace {

constexpr int32_t kFonteMensagemRecusa = 20;
constexpr int32_t kFonteMensagemFalha = 9;
constexpr int32_t kFonteMensagemPorta = 20;

std::string listaDeParametros(const db::ParamList& parametros) {
    std::string lista;
    for (const db::Param& parametro : parametros)
        lista += parametro.name() + " = " + db::varToStr(parametro.value()) + "\r";
    return lista;
}

}  // namespace

ImpressaoListaCampos::ImpressaoListaCampos(TGeraEtiquetaTesteira& worker, db::Query& layout,
                                           double idLayout)
    : worker_(worker), layout_(layout), idLayout_(idLayout) {}

ImpressaoListaCampos::~ImpressaoListaCampos() {
    worker_.Impressaodll = false;
}

bool ImpressaoListaCampos::imprimir() {
    std::exception_ptr erroDoDesfazer;
    try {
        preparar();
    } catch (const std::exception& erro) {
        try {
            falharPreparacao(erro);
        } catch (...) {
            erroDoDesfazer = std::current_exception();
        }
    }
    finalizar();
    if (erroDoDesfazer)
        std::rethrow_exception(erroDoDesfazer);
    return impressa_;
}

void ImpressaoListaCampos::preparar() {
    arquivo_.reservar(worker_.etiqueta.numeroCaixa);
    verificarLayoutAtivo();

    db::Query dados(worker_.dataBaseNameThread);
    abrirDados(dados);
    db::Query impressao(worker_.dataBaseNameThread);
    impressao.setText(worker_.montarSqlImpressao(idLayout_, dados, sqlBase()));
    impressao.params().keepValuesOf(dados.params());
    impressao.open();
    if (impressao.isEmpty()) {
        recusarSemLinhas(dados);
        return;
    }
    escreverEtiqueta(impressao);
    preparada_ = true;
    impressa_ = true;
    if (worker_.Impressaodll)
        enviarTextoUnicode();
    else
        concluirEscrita();
}

void ImpressaoListaCampos::verificarLayoutAtivo() {
    if (layout_.fieldByName("ATIVO").asFloat() != 0)
        return;
    worker_.mostrarMensagem("O Layout Informado(" + db::floatToStr(idLayout_) +
                                ") encontra-se inativo! Por favor, verifique!",
                            kFonteMensagemRecusa);
    throw db::Abort();
}

std::string ImpressaoListaCampos::sqlBase() const {
    const std::string sqlFixa = host::trim(worker_.etiqueta.sqlFixaImpressao);
    return sqlFixa.empty() ? layout_.fieldByName("SQL").asString() : sqlFixa;
}

void ImpressaoListaCampos::abrirDados(db::Query& dados) {
    const bool usaSqlFixa = !host::trim(worker_.etiqueta.sqlFixaImpressao).empty();
    dados.setText(usaSqlFixa ? worker_.etiqueta.sqlFixaImpressao
                             : layout_.fieldByName("SQL").asString());
    vincularParametrosListaCampos(worker_.etiqueta, dados.params());
    dados.open();
}

void ImpressaoListaCampos::recusarSemLinhas(db::Query& dados) {
    const std::string mensagem = "Etiqueta não impressa, faça a pesagem novamente.Layout (" +
                                 db::floatToStr(idLayout_) +
                                 ") ! Parametros: " + listaDeParametros(dados.params()) +
                                 "Total parametros: " + std::to_string(dados.params().size());
    worker_.mensagemSincronizada = mensagem;
    worker_.tamanhoFonteMsg = kFonteMensagemRecusa;
    worker_.disparaSomErro = true;
    desfazer("02-" + mensagem);
    worker_.mostrarMensagemSincronizada();
}

void ImpressaoListaCampos::escreverEtiqueta(db::Query& impressao) {
    if (worker_.Impressaodll)
        textoUnicode_ = textoEtiquetaUnicode(impressao);
    else
        arquivo_.escrever(linhasEtiquetaListaCampos(impressao));
}

void ImpressaoListaCampos::concluirEscrita() {
    try {
        arquivo_.fechar();
    } catch (const std::exception&) {
        impressa_ = false;
    }
}

// A failed send is shown: the operator must know the label is missing.
void ImpressaoListaCampos::enviarTextoUnicode() {
    try {
        enviarPortaImpressora(textoUnicode_, worker_.etiqueta.portaImpressora);
    } catch (const std::exception& erro) {
        impressa_ = false;
        worker_.mostrarMensagem(erro.what(), kFonteMensagemPorta);
    }
}

void ImpressaoListaCampos::falharPreparacao(const std::exception& erro) {
    const std::string mensagem = "Erro ao Imprimir Etiqueta. Verifique Lay-Out de Impressão !\r" +
                                 layout_.fieldByName("ID_LAYOUT_EXP").asString() + " - " +
                                 layout_.fieldByName("DESCRICAO").asString() + "!\r\r" +
                                 erro.what();
    worker_.mostrarMensagem(mensagem, kFonteMensagemFalha);
    desfazer("03-" + mensagem);
}

void ImpressaoListaCampos::finalizar() {
    if (idLayout_ != 0)
        host::registrarUsoLayout(worker_.dataBaseNameThread, idLayout_);
    const TEtiqueta& etiqueta = worker_.etiqueta;
    if (preparada_ && etiqueta.setaImpressaoClassificacaoFinalRastreabilidade &&
        !host::trim(etiqueta.cracha).empty()) {
        worker_.marcarRegistroAbateImpresso(etiqueta);
    }
    if (!worker_.Impressaodll) {
        impressa_ = impressa_ && enviarArquivo();
        if (!impressa_)
            desfazer("04-Falha na impressão");
    }
    arquivo_.excluir();
}

bool ImpressaoListaCampos::enviarArquivo() {
    if (!arquivo_.completo())
        return false;
    const TEtiqueta& etiqueta = worker_.etiqueta;
    if (etiqueta.usaSpoolImpressora)
        return worker_.imprimirArquivoSpooler(arquivo_.caminho(), "") == 0;
    return !worker_.imprimirArquivoPorta(arquivo_.caminho(), etiqueta.portaImpressora);
}

void ImpressaoListaCampos::desfazer(const std::string& motivo) {
    if (desfeita_)
        return;
    desfeita_ = true;
    worker_.cancelarImpressao(motivo);
}

}  // namespace labels
