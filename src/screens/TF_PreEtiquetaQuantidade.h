#pragma once

#include "db/Query.h"
#include "framework/TF_EntryGrid5.h"
#include "labels/engine/PrintState.h"

namespace screens {

class LinhaNovaTableModel;
class LinhaNovaTableView;
class TF_PreEtiqueta;
class ExecucaoImpressao;

// Prints quantity pre-labels: typed rows of a number and a count, one label
// job each, with the line's quantity layout. Nothing is recorded.
class TF_PreEtiquetaQuantidade : public framework::TF_EntryGrid5 {
    Q_OBJECT
public:
    explicit TF_PreEtiquetaQuantidade(TF_PreEtiqueta& owner);
    ~TF_PreEtiquetaQuantidade() override;

    void imprimeEtiquetas();
    bool enviarImpressao(int64_t numero, int64_t gerar, double idLayout);
    static void limparClausula();

    db::Query Q_Layout{"Data_Base"};
    LinhaNovaTableView* cxGrid1;
    LinhaNovaTableModel* cxGrid1DBTableView1;

protected:
    void FormShow() override;
    void FormClose() override;
    void B_PrintClick() override;

private:
    void MainTableAfterInsert();
    void MainTableBeforePost();
    void DS_MainTableStateChange();
    bool podeImprimir() const;

    void mostrarDesfecho(size_t linha, int64_t numero, labels::PrintState situacao);

    TF_PreEtiqueta& owner_;
    ExecucaoImpressao* execucao_ = nullptr;
};

}  // namespace screens
