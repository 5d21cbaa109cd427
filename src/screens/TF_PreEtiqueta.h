#pragma once

#include <QString>

#include "db/Query.h"
#include "framework/TF_EntryGrid5.h"

class QComboBox;
class QPushButton;
class QTreeView;

namespace framework {
class DatasetTableModel;
class GroupingModel;
}  // namespace framework

namespace screens {

class TF_PreEtiquetaProduto;
class TF_PreEtiquetaQuantidade;

// The pre-label overview: the user's automated lines, the printer port, and
// per product and order the pre-labels left over, generated today, consumed
// and still open. Owns the product and quantity screens, which read the
// current line's settings and the port from it.
class TF_PreEtiqueta : public framework::TF_EntryGrid5 {
    Q_OBJECT
public:
    explicit TF_PreEtiqueta(QWidget* parent = nullptr);
    ~TF_PreEtiqueta() override;

    db::Query Q_Empresa{"Data_Base"};
    QComboBox* DBLookupComboBox1;
    QComboBox* ComboBox1;
    QPushButton* btnFilaImpressao;
    QTreeView* cxGrid1;
    framework::DatasetTableModel* cxGrid1DBTableView1;
    TF_PreEtiquetaQuantidade* F_PreEtiquetaQuantidade;
    TF_PreEtiquetaProduto* F_PreEtiquetaProduto;

    // A column of the current line read as a number; null (or no line) reads 0.
    double linhaAtual(const char* column);
    // The port chosen, trimmed of blanks.
    QString portaImpressora() const;

protected:
    void FormShow() override;
    void B_LocalizaClick() override;
    void B_FiltroClick() override;
    void B_Pesquisa_PrincipalClick();
    void DBLookupComboBox1CloseUp(int index);
    void Q_EmpresaAfterScroll();

private:
    void buildSelectionPanel();
    void buildGrid();
    void preencherLinhas();
    void mostrarColunaOrdem();
    void exigirPorta();
    void abrirFilaImpressao();
    void mostrarPendentesAnteriores();
    void avisarPortaParada(const QString& porta, const QString& motivo);

    framework::GroupingModel* grupos_ = nullptr;
};

// The overview created by the most recent Ex_F_PreEtiqueta; cleared when
// that screen is destroyed.
extern TF_PreEtiqueta* F_PreEtiqueta;

}  // namespace screens
