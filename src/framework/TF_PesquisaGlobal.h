#pragma once

#include <QDialog>
#include <vector>

#include "db/Query.h"

class QAction;
class QLineEdit;
class QRadioButton;
class QToolButton;

namespace framework {

class DBGrid;

// The look-up over a statement the caller prepared with a WordSearch
// parameter: the typed text, shaped by the match mode, fills the parameter.
class TF_PesquisaGlobal : public QDialog {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal(QWidget* parent = nullptr);
    ~TF_PesquisaGlobal() override;

    // The value of field ResultField (1-based) of the chosen row, or null.
    db::Value Open();
    // A field of the last confirmed choice (1-based).
    db::Value GetResults(int index) const;

    db::Query Query{"Data_Base"};
    int ResultField = 1;
    bool WordSearch = false;
    std::vector<db::Value> Results;

    QToolButton* B_OK;
    QToolButton* B_Cancela;
    QWidget* Panel_Pesquisa;
    QLineEdit* Edit_Pesquisa;
    QRadioButton* RB_Conteudo;
    QRadioButton* RB_Iniciado;
    QRadioButton* RB_Finalizado;
    QToolButton* B_Pesquisar;
    DBGrid* DBGrid1;
    QAction* OK1;
    QAction* Cancela1;
    QAction* Pesquisar1;

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void buildSearchPanel();
    void buildActions();
    void retranslate();
    void Pesquisar();
    void ordenarPorTitulo(int column);
    std::string padraoPesquisa() const;
};

}  // namespace framework
