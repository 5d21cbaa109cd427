#include "labels/engine/EscritaEtiquetaListaCampos.h"

#include "db/Dataset.h"
#include "host/TextConversions.h"

namespace labels {

namespace {

std::string registroDaColuna(const std::string& nomeColuna) {
    return nomeColuna.substr(0, nomeColuna.find('_'));
}

void acrescentarLinhasDaLinhaAtual(db::Dataset& impressao, std::vector<std::string>& linhas) {
    std::string linhaAtual;
    std::string registroAnterior = registroDaColuna(impressao.field(0).name());
    for (const db::Field& coluna : impressao.fields()) {
        const std::string registro = registroDaColuna(coluna.name());
        if (registro == registroAnterior) {
            linhaAtual += coluna.asString();
        } else {
            linhas.push_back(host::trim(linhaAtual));
            linhaAtual = coluna.asString();
        }
        registroAnterior = registro;
    }
    linhas.push_back(host::trim(linhaAtual));
}

}  // namespace

std::vector<std::string> linhasEtiquetaListaCampos(db::Dataset& impressao) {
    std::vector<std::string> linhas;
    for (impressao.first(); !impressao.eof(); impressao.next())
        acrescentarLinhasDaLinhaAtual(impressao, linhas);
    return linhas;
}

std::string textoEtiquetaUnicode(db::Dataset& impressao) {
    std::string texto;
    for (impressao.first(); !impressao.eof(); impressao.next()) {
        for (const db::Field& coluna : impressao.fields()) {
            if (coluna.name().find("UNICODE") != std::string::npos)
                texto += host::hexParaTexto(coluna.asString()).toStdString();
            else
                texto += coluna.asString();
        }
    }
    return texto;
}

}  // namespace labels
