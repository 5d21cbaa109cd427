#pragma once

#include <QString>

#include "db/Query.h"
#include "errors/TF_Single_Form5.h"

class QLabel;

namespace framework {
class GridTableView;
}

namespace errors {

class InconsistenciaReport;

// The accounting inconsistencies recorded after a rejected accounting run,
// with the A4 report of them. Reading the company or the server's date fails
// the creation.
class TF_ProcessarContabilizacaoInconsistencia : public TF_Single_Form5 {
    Q_OBJECT
public:
    explicit TF_ProcessarContabilizacaoInconsistencia(QWidget* parent = nullptr);
    ~TF_ProcessarContabilizacaoInconsistencia() override;

    QToolButton* B_Imprime;
    db::Query Q_Inconsistencia{"Data_Base"};
    framework::GridTableView* cxGrid1DBTableView1;
    QLabel* Label_Total;
    QString sEmpresaContabil;
    QString sPeriodoContabil;

    // The printed report, fed by Q_Inconsistencia.
    InconsistenciaReport& Relatorio() { return *relatorio_; }

    void B_ImprimeClick();

private:
    void FormCreate();
    void atualizarTotal();
    void alargarColunaData();

    std::unique_ptr<InconsistenciaReport> relatorio_;
};

// The form while the error dialog shows it.
extern TF_ProcessarContabilizacaoInconsistencia* F_ProcessarContabilizacaoInconsistencia;

}  // namespace errors
