#pragma once

#include <QDialog>
#include <string>
#include <vector>

#include "db/Query.h"
#include "framework/PesquisaStyle.h"

class QAction;
class QToolButton;

namespace framework {

class DBGrid;
class PainelPesquisa;

// The look-up dialogs that wrap the caller's statement as an inline view and
// write the search condition and the ordering between the clause markers:
// the user picks a field, an operator and a letter-case mode.
class PesquisaPorCampo : public QDialog {
    Q_OBJECT
public:
    ~PesquisaPorCampo() override;

    db::Query Query{"Data_Base"};
    int ResultField = 1;

    QToolButton* B_OK;
    QToolButton* B_Cancela;
    // "&Pesquisar" in the search panel, or "&Localizar" in the toolbar.
    QToolButton* B_Pesquisa;
    PainelPesquisa* Panel_Pesquisa;
    DBGrid* DBGrid1;
    QAction* OK1;
    QAction* Cancela1;
    QAction* Pesquisa1;

protected:
    struct Formato {
        const char* nome;
        std::vector<std::string> operadores;
        QSize tamanho;
        // "&Localizar" in the toolbar, disabled while the search box is empty.
        bool localizarNaBarra;
    };
    PesquisaPorCampo(const Formato& formato, QWidget* parent);

    // Shows the rows of `statement`; the value of field ResultField (1-based)
    // of the chosen row, or null.
    db::Value abrir(std::vector<std::string> statement, int resultField, int defaultField,
                    int defaultOperator, pgStyle style);
    void Pesquisar();
    void ordenarPorTitulo(int column);

    // Called once the search has reopened the rows.
    virtual void depoisDaPesquisa() {}
    // Called once the panel is prepared for the style, before showing.
    virtual void prepararEstilo(pgStyle) {}

    void changeEvent(QEvent* event) override;

private:
    void buildActions();
    void retranslate();

    bool localizarNaBarra_;
};

}  // namespace framework
