#pragma once

#include <QDialog>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "db/Query.h"
#include "framework/TParametrosPesquisa.h"

class QAction;
class QCheckBox;
class QTableView;
class QToolButton;

namespace framework {

class DatasetTableModel;
class PainelPesquisa;

// The look-up for report filters: the rows of the caller's statement in a
// grid of up to nine columns, narrowed by field, operator and letter case and
// by the active flag; returns the chosen row, or in multi-selection mode one
// value of every ticked row.
class TF_PesquisaGlobal5Report : public QDialog {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal5Report(QWidget* parent = nullptr);
    ~TF_PesquisaGlobal5Report() override;

    // The caller's list when the user confirms; none when the user cancels or
    // the search fails (the error goes to the error handler).
    std::optional<std::vector<std::string>> Open();

    void limparParametros();
    void montarConsulta();

    TParametrosPesquisa parametrosPesquisa;
    db::Query Query{"Data_Base"};

    QToolButton* B_OK;
    QToolButton* B_Cancela;
    QToolButton* B_Localizar;
    PainelPesquisa* Panel_Pesquisa;
    QWidget* pnlAtivo;
    QCheckBox* chkAtivos;
    QCheckBox* chkInativos;
    QTableView* Grid;
    QWidget* pnlMultiplasSelecao;
    QToolButton* b_SelecionarTodos;
    QToolButton* b_DesmarcarTodos;
    QToolButton* b_InverterSelecao;
    QAction* OK1;
    QAction* Cancela1;
    QAction* Localizar1;

    // The grid's columns: the tick column, nine data columns, the active flag.
    static constexpr int grdColunSelecionado = 0;
    static constexpr int kDataColumns = 9;
    static constexpr int grdAtivo = 10;

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void buildToolbar();
    void buildActivePanel();
    void buildGrid();
    void buildTickButtons();
    void buildActions();
    void retranslate();
    void prepararColunas();
    // Runs the search; true when it found exactly one row.
    bool Pesquisar();
    void pesquisarNoDialogo();
    void marcarTodos(const std::function<bool(bool)>& marca);
    std::vector<std::string> resultado();

    DatasetTableModel* model_ = nullptr;
};

}  // namespace framework
