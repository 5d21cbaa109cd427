#pragma once

#include <QWidget>
#include <string>
#include <vector>

#include "framework/SearchCondition.h"

class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace framework {

// The search panel of the field searches: the field and operator drop-downs,
// the search box and the letter-case modes. It shows the operators in the
// active language and hands the search their own names.
class PainelPesquisa : public QWidget {
    Q_OBJECT
public:
    PainelPesquisa(std::vector<std::string> operadores, QWidget* parent);

    void setCampos(const std::vector<std::string>& names);
    // 1-based positions, as callers give them; outside the lists nothing is selected.
    void selecionarCampo(int position);
    void selecionarOperador(int position);
    void removerCampo(const std::string& name);

    std::string campo() const;
    std::string operador() const;
    LetterCase modoLetra() const;
    // The WHERE line of the current choices and the typed text.
    std::string condicao() const;

    // The row of the panel's grid that holds the search box, for a button beside it.
    QGridLayout* grade() const { return grid_; }

    QLabel* Label_Campo;
    QLabel* Label_Operador;
    QLabel* Label_Valor;
    QComboBox* CB_Campo;
    QComboBox* CB_Operador;
    QLineEdit* Edit_Pesquisa;
    QRadioButton* RB_Maiusculas;
    QRadioButton* RB_Minusculas;
    QRadioButton* RB_Identico;

signals:
    // Enter in the search box.
    void enterNaPesquisa();

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    std::vector<std::string> operadores_;
    QGridLayout* grid_;
};

}  // namespace framework
