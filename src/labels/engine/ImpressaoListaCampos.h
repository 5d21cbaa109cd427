#pragma once

#include <string>

#include "labels/engine/ArquivoImpressaoEtiqueta.h"

namespace db {
class Query;
}

namespace labels {

class TGeraEtiquetaTesteira;

// Prints one label of a field-list layout: binds the job's values to the
// data statement, builds and runs the print statement, writes the print file
// (or, with Unicode fields, sends the text to the port) and outputs it. A
// label that cannot be printed is undone once, with the reason of the first
// failure.
class ImpressaoListaCampos {
public:
    ImpressaoListaCampos(TGeraEtiquetaTesteira& worker, db::Query& layout, double idLayout);
    ~ImpressaoListaCampos();
    ImpressaoListaCampos(const ImpressaoListaCampos&) = delete;
    ImpressaoListaCampos& operator=(const ImpressaoListaCampos&) = delete;

    // True when the label was printed.
    bool imprimir();

private:
    void preparar();
    void verificarLayoutAtivo();
    std::string sqlBase() const;
    void abrirDados(db::Query& dados);
    void recusarSemLinhas(db::Query& dados);
    void escreverEtiqueta(db::Query& impressao);
    void concluirEscrita();
    void enviarTextoUnicode();
    void falharPreparacao(const std::exception& erro);
    void finalizar();
    bool enviarArquivo();
    void desfazer(const std::string& motivo);

    TGeraEtiquetaTesteira& worker_;
    db::Query& layout_;
    double idLayout_;
    ArquivoImpressaoEtiqueta arquivo_;
    std::string textoUnicode_;
    bool preparada_ = false;
    bool impressa_ = false;
    bool desfeita_ = false;
};

}  // namespace labels
