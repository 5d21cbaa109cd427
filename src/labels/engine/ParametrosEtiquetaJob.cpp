#include "labels/engine/ParametrosEtiquetaJob.h"

#include <QString>
#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "db/ParamList.h"
#include "db/Query.h"
#include "db/SameName.h"
#include "host/DatabaseHelpers.h"
#include "host/TerminalName.h"
#include "labels/engine/TEtiqueta.h"
#include "labels/zpl/TParametrosEtiquetaList.h"

namespace labels {

namespace {

using db::FieldType;

struct Parametro {
    const char* nome;
    FieldType tipo;
    std::function<db::Value()> valor;
    bool declarado = true;
};

db::Value numero(long double valor) {
    return db::Value(static_cast<double>(valor));
}

// The scale parameters of this station; null when it has none.
db::Value maquinaDaEstacao() {
    const QString estacao = QString::fromStdString(host::obterNomeTerminal()).toUpper();
    return host::obterValorCampo("VORNA_PCP.PARAMETRO_BALANCA", "ID_PARAMETRO_BALANCA",
                                 "upper(ESTACAO)", "", db::Value(estacao.toStdString()));
}

db::Value empresaDaLinha(const TEtiqueta& etiqueta) {
    if (etiqueta.idLinhaProducao == 0)
        return etiqueta.codigoEmpresa;
    return host::obterValorCampo("VORNA_PCP.LINHA_PRODUCAO", "CODIGO_EMPRESA", "ID_LINHA_PRODUCAO",
                                 "", numero(etiqueta.idLinhaProducao));
}

db::Value empresaDaLinhaOuDoJob(const TEtiqueta& etiqueta) {
    const db::Value empresa = empresaDaLinha(etiqueta);
    return db::varToStr(empresa).empty() ? etiqueta.codigoEmpresa : empresa;
}

db::Value emTexto(const db::Value& valor) {
    return db::Value(valor.asString());
}

db::Value emNumero(const db::Value& valor) {
    return db::Value(valor.asFloat());
}

db::Value soData(db::DateTime dataHora) {
    return db::Value(db::DateTime{std::trunc(dataHora.days)});
}

std::vector<Parametro> parametrosZpl(const TEtiqueta& e, int32_t quantidadeInternas) {
    const bool interna = e.etiquetaInterna;
    return {
        {"ID_LOTE_ENTRADA", FieldType::Float, [&] { return e.idLoteEntrada; }},
        {"NUMERO_CAIXA", FieldType::String, [&] { return db::Value(e.numeroCaixa); }},
        {"ID_IDIOMA", FieldType::Float, [&] { return e.idIdioma; }},
        {"MAQUINA", FieldType::String, [] { return maquinaDaEstacao(); }},
        {"DATA_IMPRESSA", FieldType::DateTime, [&] { return db::Value(e.dataImpressa); }},
        {"DATA_PRODUCAO", FieldType::DateTime, [&] { return db::Value(e.dataProducao); }},
        {"DATA", FieldType::DateTime, [&] { return db::Value(e.dataProducao); }},
        {"PESO", FieldType::Float, [&] { return numero(e.pesoLiquido); }},
        {"NUMERO_LOTE", FieldType::Float, [&] { return numero(e.numeroLote); }},
        {"DATA_VALIDADE", FieldType::DateTime, [&] { return db::Value(e.dataValidade); }},
        {"QUANTIDADE", FieldType::Float, [&] { return db::Value(int64_t{e.qtdPC}); }},
        {"CODIGO_PRODUTO", FieldType::String, [&] { return db::Value(e.codigoProduto); }},
        {"TARA_CAIXA", FieldType::Float, [&] { return numero(e.taraCaixa); }},
        {"TARA_EMBALAGEM", FieldType::Float, [&] { return numero(e.taraEmbalagem); }},
        {"PESO_BRUTO", FieldType::Float, [&] { return numero(e.pesoBruto); }},
        {"PESO_LIQUIDO", FieldType::Float, [&] { return numero(e.pesoLiquido); }},
        {"SEQUENCIAL_PRODUTO", FieldType::Float, [&] { return numero(e.sequencialProduto); }},
        {"CODIGO_EMPRESA", FieldType::Float, [&] { return empresaDaLinha(e); }},
        {"EMPRESA", FieldType::Float, [&] { return empresaDaLinha(e); }, !interna},
        {"CLIENTE", FieldType::Float, [&] { return e.codigoCliente; }},
        {"CODIGO_FABRICA", FieldType::String, [&] { return db::Value(e.codigoFabricaCodBar); }},
        {"PRODUTO_SIMILAR", FieldType::String, [&] { return e.codigoProdutoSimilar; }},
        {"SEQUENCIAL_PRODUTO_SIMILAR", FieldType::Float,
         [&] { return e.sequencialProdutoSimilar; }},
        {"ID_CARCACA_PESAGEM", FieldType::Float, [&] { return e.idCarcacaPesagem; }},
        {"CRACHA", FieldType::String, [&] { return db::Value(e.cracha); }},
        {"DATA_ABATE", FieldType::DateTime, [&] { return e.dataAbate; }},
        {"EMPRESA_CONECTADA", FieldType::Float, [] { return host::obterEmpresaConectada(); }},
        {"ID_PALLET", FieldType::Float, [&] { return e.idPallet; }},
        {"ID_GANCHEIRA", FieldType::Float, [&] { return e.idGancheira; }},
        {"BANDA", FieldType::Integer, [&] { return db::Value(e.banda); }},
        {"RASTREABILIDADE", FieldType::String, [&] { return db::Value(e.rastreabilidade); }},
        {"ID_TABELA_PCP", FieldType::Float, [&] { return e.idTabelaPcp; }},
        {"ID_ITEM_TABELA_PCP", FieldType::Float, [&] { return e.idItemTabelaPcp; }},
        {"REPRESENTANTE", FieldType::Integer, [=] { return db::Value(quantidadeInternas); },
         interna},
        {"QUANTIDADE_ETIQUETAS", FieldType::Integer, [=] { return db::Value(quantidadeInternas); },
         interna},
        {"EMPRESA", FieldType::String, [&] { return db::Value(e.codigoProduto); }, interna},
        {"CODIGO_BARRA", FieldType::String,
         [&] { return db::Value(e.codigoBarrasEtiquetaInterna); }, interna},
    };
}

std::vector<Parametro> parametrosListaCampos(const TEtiqueta& e) {
    return {
        {"ID_LOTE_ENTRADA", FieldType::Float, [&] { return e.idLoteEntrada; }},
        {"NUMERO_CAIXA", FieldType::String, [&] { return db::Value(e.numeroCaixa); }},
        {"ID_IDIOMA", FieldType::Float, [&] { return e.idIdioma; }},
        {"MAQUINA", FieldType::String, [] { return emTexto(maquinaDaEstacao()); }},
        {"DATA_IMPRESSA", FieldType::DateTime, [&] { return db::Value(e.dataImpressa); }},
        {"DATA_PRODUCAO", FieldType::DateTime, [&] { return db::Value(e.dataProducao); }},
        {"PESO", FieldType::Float, [&] { return numero(e.pesoLiquido); }},
        {"NUMERO_LOTE", FieldType::Float, [&] { return numero(e.numeroLote); }},
        {"DATA_VALIDADE", FieldType::Date, [&] { return soData(e.dataValidade); }},
        {"QUANTIDADE", FieldType::Float, [&] { return db::Value(int64_t{e.qtdPC}); }},
        {"CODIGO_PRODUTO", FieldType::String, [&] { return db::Value(e.codigoProduto); }},
        {"TARA_CAIXA", FieldType::Float, [&] { return numero(e.taraCaixa); }},
        {"TARA_EMBALAGEM", FieldType::Float, [&] { return numero(e.taraEmbalagem); }},
        {"PESO_BRUTO", FieldType::Float, [&] { return numero(e.pesoBruto); }},
        {"PESO_LIQUIDO", FieldType::Float, [&] { return numero(e.pesoLiquido); }},
        {"SEQUENCIAL_PRODUTO", FieldType::Float, [&] { return numero(e.sequencialProduto); }},
        {"CODIGO_EMPRESA", FieldType::Float, [&] { return empresaDaLinhaOuDoJob(e); }},
        {"EMPRESA", FieldType::Float, [&] { return empresaDaLinhaOuDoJob(e); }},
        {"CLIENTE", FieldType::Float, [&] { return e.codigoCliente; }},
        {"CODIGO_FABRICA", FieldType::String, [&] { return db::Value(e.codigoFabricaCodBar); }},
        {"PRODUTO_SIMILAR", FieldType::String, [&] { return emTexto(e.codigoProdutoSimilar); }},
        {"SEQUENCIAL_PRODUTO_SIMILAR", FieldType::Float,
         [&] { return emNumero(e.sequencialProdutoSimilar); }},
        {"ID_CARCACA_PESAGEM", FieldType::Float, [&] { return emNumero(e.idCarcacaPesagem); }},
        {"CRACHA", FieldType::String, [&] { return db::Value(e.cracha); }},
        {"DATA_ABATE", FieldType::DateTime, [&] { return e.dataAbate; }},
        {"EMPRESA_CONECTADA", FieldType::Float, [] { return host::obterEmpresaConectada(); }},
        {"ID_PALLET", FieldType::Float, [&] { return e.idPallet; }},
        {"ID_GANCHEIRA", FieldType::Float, [&] { return e.idGancheira; }},
        {"BANDA", FieldType::Integer, [&] { return db::Value(e.banda); }},
    };
}

void declararParametrosAdicionais(db::Query& adicionais, TParametrosEtiquetaList& lista) {
    if (!adicionais.active())
        return;
    const size_t nome = adicionais.fieldByName("parametro").index();
    const size_t valor = adicionais.fieldByName("valor").index();
    for (int linha = 0; linha < adicionais.recordCount(); ++linha) {
        const auto& valores = adicionais.rowValues(static_cast<size_t>(linha));
        lista.Add(db::varToStr(valores[nome]), db::Value(db::varToStr(valores[valor])),
                  FieldType::String);
    }
}

}  // namespace

void declararParametrosZpl(const TEtiqueta& etiqueta, int32_t quantidadeEtiquetasInternas,
                           const db::ParamList& usados, TParametrosEtiquetaList& lista) {
    for (const Parametro& p : parametrosZpl(etiqueta, quantidadeEtiquetasInternas)) {
        const bool usado = std::any_of(usados.begin(), usados.end(), [&](const db::Param& u) {
            return db::sameName(u.name(), p.nome);
        });
        if (usado && p.declarado)
            lista.Add(p.nome, p.valor(), p.tipo);
    }
    if (etiqueta.Q_ParametrosAdicionais)
        declararParametrosAdicionais(*etiqueta.Q_ParametrosAdicionais, lista);
}

void vincularParametrosListaCampos(const TEtiqueta& etiqueta, db::ParamList& parametros) {
    for (const Parametro& p : parametrosListaCampos(etiqueta)) {
        if (!parametros.find(p.nome))
            continue;
        const db::Value valor = p.valor();
        for (db::Param& parametro : parametros) {
            if (db::sameName(parametro.name(), p.nome)) {
                parametro.setType(p.tipo);
                parametro.setValue(valor);
            }
        }
    }
}

}  // namespace labels
