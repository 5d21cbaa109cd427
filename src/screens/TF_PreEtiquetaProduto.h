#pragma once

#include <QElapsedTimer>

#include "db/Query.h"
#include "db/UpdateSql.h"
#include "framework/TF_EntryGrid5.h"
#include "labels/engine/PrintJournal.h"

class QComboBox;
class QDateEdit;
class QLineEdit;
class QToolButton;
class QWidget;

namespace framework {
class GroupedGridView;
}  // namespace framework

namespace screens {

class InteirosTableModel;
class LinhaNovaTableModel;
class LinhaNovaTableView;
class TF_PreEtiqueta;
class ExecucaoImpressao;

// Prepares and prints pre-labels by product for one line and programming
// day: the day's programme with the suggested counts, the selection, and in
// pieces mode the table of pieces per label of each product.
class TF_PreEtiquetaProduto : public framework::TF_EntryGrid5 {
    Q_OBJECT
public:
    explicit TF_PreEtiquetaProduto(TF_PreEtiqueta& owner);
    ~TF_PreEtiquetaProduto() override;

    void setLinhaProducao(double idLinhaProducao);
    void atualizarProdutos();
    void programarPecas();
    void totalizarEtiquetas();
    void imprimeEtiquetas();
    void enviarImpressao();
    // Records a pre-label and its queued print in one transaction.
    labels::JournalEntry gerarEtiqueta();

    bool vAtualiza = true;
    db::Query Q_OP{"Data_Base"};
    db::Query Q_QtdePecas{"Data_Base"};
    db::UpdateSql Up_QtdePecas;
    db::Query Q_Layout{"Data_Base"};

    QWidget* pnlProgramacao;
    QWidget* pnlClient;
    QDateEdit* cxDateEdit1;
    QComboBox* cbmOrdemProducao;
    QLineEdit* edtmargem;
    QToolButton* btnatualizar;
    framework::GroupedGridView* cxGrid1;
    InteirosTableModel* cxGrid1DBTableView1;
    QToolButton* b_SelecionarTodos;
    QToolButton* b_DesmarcarTodos;
    QToolButton* b_InverterSelecao;
    QWidget* pnQuantidadePecas;
    LinhaNovaTableView* grd_QtdePecas;
    LinhaNovaTableModel* view_QtdePecas;
    QWidget* pnlRigth;
    QToolButton* btnAdicionar;
    QToolButton* btnExcluir;

protected:
    void FormShow() override;
    void FormClose() override;
    void B_PrintClick() override;
    void MainTableAfterOpen() override;

private:
    QElapsedTimer sinceLastPaint_;
    ExecucaoImpressao* execucao_ = nullptr;

    void keepWindowPainted();
    void buildProgrammingPanel(QWidget* parent);
    void buildProductGrid(QWidget* parent);
    void buildPiecesPanel(QWidget* parent);
    void prepareStatements();
    void fecharListas();
    double lerMargem();
    void conferirQuantidades();
    void conferirPecas();
    void concluirLinhaPecas();
    void btnatualizarClick();
    void cxDateEdit1PropertiesEditValueChanged();
    void MainTableAfterScroll();
    void Q_QtdePecasNewRecord();
    void Q_QtdePecasBeforePost();
    void Q_QtdePecasAfterPost();
    void Q_QtdePecasAfterOpen();
    void btnAdicionarClick();
    void btnExcluirClick();
    void marcarTodos(int (*marca)(int atual));
    void reabrirOrdens();
    void reabrirPecas();
    void executarComandoPecas(std::vector<std::string> lines);
    bool modoPecas();
    bool modoOrdem();
    double dataProgramacao() const;
    double ordemEscolhida() const;
    void enviarEtiqueta(const labels::JournalEntry& registro);
    void zerarContagens();
    void contarDesfecho(size_t linha, double sequencialProduto, labels::PrintState situacao);

    TF_PreEtiqueta& owner_;
};

// The line of the product screen, one for the whole library.
extern double idLinhaProducaoPreEtiqueta;

}  // namespace screens
