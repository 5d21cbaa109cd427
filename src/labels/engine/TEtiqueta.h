#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "db/Value.h"
#include "labels/engine/ConfirmationPanel.h"
#include "labels/engine/PrintState.h"
#include "labels/engine/ProgressGauge.h"
#include "labels/engine/StatusBar.h"
#include "labels/engine/TLoteAbate.h"

class QObject;

namespace db {
class Query;
}

namespace labels {

// The label job record. A plain value: a job copies it whole. Screen objects
// are the caller's and may be empty; the engine never frees them. Variants
// left unassigned or null both mean absent.
struct TEtiqueta {
    ProgressGauge* BarraProgressao = nullptr;
    StatusBar* BarraStatus = nullptr;
    db::Query* Q_Rastreabilidade = nullptr;
    db::Query* Q_Resumo = nullptr;
    db::Query* Q_BuscaPallet = nullptr;
    db::Query* Q_SaldoProducao = nullptr;
    int32_t iteracaoEtiquetas = 0;
    bool geraLoteEntrada = false;
    bool geraProducaoAutomatica = false;
    bool validaTesteira = false;
    bool seta2ViaImpressa = false;
    db::Value idMotivoSegundaVia;
    bool validaPcPrdRastreabilidade = false;
    bool atualizaPrateleira = false;
    bool usaSpoolImpressora = false;
    bool imprimeTesteira = false;
    bool utilizaRendimento = false;
    bool OrdemProducaoGenerica = false;
    bool retornoValidacaoTesteira = false;
    int32_t qtdEtiquetas = 0;
    bool validaQtdMinima = false;
    int32_t qtdPcMinima = 0;
    bool validaQtdMaxima = false;
    int32_t qtdPcMaxima = 0;
    bool validaPesoMinimoMaximo = false;
    long double pesoMinimo = 0;
    long double pesoMaximo = 0;
    bool ImprimePallet = false;
    double PreEtiquetaID = 0;
    double PreEtiquetaQtdePecas = 0;
    std::string PreEtiquetasLeitura;
    db::Value idLoteEntradaGerado;
    std::string origemProcessoLinha;
    std::string operacaoProcessoTela;
    double sequencialProduto = 0;
    std::string codigoProduto;
    std::string unidadeMedidaProduto;
    std::string tipoPrateleira;
    std::string portaImpressora;
    int32_t qtdPC = 0;
    bool validaTara = false;
    long double tara = 0;
    long double taraEmbalagem = 0;
    long double taraCaixa = 0;
    bool validaPeso = false;
    long double pesoLiquido = 0;
    long double pesoBruto = 0;
    db::DateTime dataProducao;
    db::DateTime dataImpressa;
    bool validarDataValidade = false;
    db::DateTime dataValidade;
    db::Value dataAbate;
    db::Value dataCongelamento;
    db::Value sexo;
    int32_t producao = 0;
    int32_t reimpressao = 0;
    int32_t reprocessamento = 0;
    int32_t reclassificacao = 0;
    double tipoMovimento = 0;
    std::string especieMovimento;
    std::string numeroCaixa;
    std::string codigoSif;
    double numeroLote = 0;
    double idParametroLote = 0;
    db::Value idLocalProducao;
    db::Value tipoEmbalagem;
    db::Value idOrdemVenda;
    db::Value sequencialPedido;
    db::Value idTabelaPcp;
    db::Value idItemTabelaPcp;
    db::Value idLoteAnteriorRep;
    std::string cracha;
    db::Value idCarcacaPesagem;
    db::Value idLoteEntrada;
    int32_t banda = 0;
    long double idLinhaProducao = 0;
    db::Value codigoEmpresa;
    bool validaIdiomaProduto = false;
    db::Value idIdioma;
    double idLayoutImpressao = 0;
    double idLayoutImpressaoSecundaria = 0;
    bool imprimeCodigoFabricaCodBar = false;
    std::string codigoFabricaCodBar;
    std::string sqlFixaImpressao;
    db::Value codigoCliente;
    db::Value codigoProdutoSimilar;
    db::Value sequencialProdutoSimilar;
    db::Value idPallet;
    db::Value idGancheira;
    int16_t atualizaLoteAbate = 0;
    std::string nomeTerminal;
    // Shared so that a copied record never frees it twice; the engine drops
    // its reference once the lots are linked.
    std::shared_ptr<ListaLoteAbate> listaLoteAbate;
    double pesoPadraoReal = 0;
    bool utilizaProcessoProducao = false;
    double idProcesso = 0;
    std::string agruparProcesso;
    ConfirmationPanel* pnlConfirmaPesagem = nullptr;
    QObject* TimerConfirmaPesagem = nullptr;
    double qtdeVara = 0;
    double idRecipienteIndustrial = 0;
    double taraTotalVara = 0;
    double pesoRecipiente = 0;
    db::Query* Q_EtiquetaInterna = nullptr;
    std::string rastreabilidade;
    db::Query* Q_ParametrosAdicionais = nullptr;
    bool etiquetaInterna = false;
    bool atualizarQuantidadeEtiquetasInternasImpressas = false;
    std::string dataBaseName;
    bool setaImpressaoClassificacaoFinalRastreabilidade = false;
    std::string codigoBarrasEtiquetaInterna;
    db::Value idRecepcaoOrigem;
    db::Value idRastreioOrigem;
    bool etiquetaRetornoMateriaPrima = false;
    double pesoRetornoMateriaPrima = 0;
    double qtdeEtiquetaRetorno = 0;
    // The label's row in the print journal, null for a label not journaled.
    // A journaled label is printed only while its port is not paused, its
    // failure pauses the port instead of showing a message, and its outcome
    // is reported (on the worker) to aoConcluirImpressao when set.
    db::Value idImpressaoEtiqueta;
    std::function<void(double idImpressaoEtiqueta, PrintState situacao)> aoConcluirImpressao;
};

}  // namespace labels
