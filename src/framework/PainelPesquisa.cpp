#include "framework/PainelPesquisa.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "framework/SearchTexts.h"

namespace framework {

namespace {

// The operators' captions; the search itself uses the Portuguese names.
[[maybe_unused]] const char* const kOperatorCaptions[] = {
    QT_TRANSLATE_NOOP("Pesquisa", "Contendo"),
    QT_TRANSLATE_NOOP("Pesquisa", "Iniciado"),
    QT_TRANSLATE_NOOP("Pesquisa", "Finalizado"),
};

}  // namespace

PainelPesquisa::PainelPesquisa(std::vector<std::string> operadores, QWidget* parent)
    : QWidget(parent), operadores_(std::move(operadores)) {
    setObjectName("Panel_Pesquisa");
    grid_ = new QGridLayout(this);
    grid_->setContentsMargins(6, 4, 6, 4);
    Label_Campo = new QLabel(this);
    Label_Operador = new QLabel(this);
    Label_Valor = new QLabel(this);
    CB_Campo = new QComboBox(this);
    CB_Campo->setObjectName("CB_Campo");
    CB_Operador = new QComboBox(this);
    CB_Operador->setObjectName("CB_Operador");
    for (const std::string& name : operadores_)
        CB_Operador->addItem(QString(), QString::fromStdString(name));
    Edit_Pesquisa = new QLineEdit(this);
    Edit_Pesquisa->setObjectName("Edit_Pesquisa");
    RB_Maiusculas = new QRadioButton(this);
    RB_Maiusculas->setObjectName("RB_Maiusculas");
    RB_Maiusculas->setChecked(true);
    RB_Minusculas = new QRadioButton(this);
    RB_Minusculas->setObjectName("RB_Minusculas");
    RB_Identico = new QRadioButton(this);
    RB_Identico->setObjectName("RB_Identico");
    Label_Campo->setBuddy(CB_Campo);
    Label_Operador->setBuddy(CB_Operador);
    Label_Valor->setBuddy(Edit_Pesquisa);

    grid_->addWidget(Label_Campo, 0, 0);
    grid_->addWidget(Label_Operador, 0, 1);
    grid_->addWidget(Label_Valor, 0, 2);
    grid_->addWidget(CB_Campo, 1, 0);
    grid_->addWidget(CB_Operador, 1, 1);
    grid_->addWidget(Edit_Pesquisa, 1, 2);
    auto* modes = new QHBoxLayout();
    modes->addWidget(RB_Maiusculas);
    modes->addWidget(RB_Minusculas);
    modes->addWidget(RB_Identico);
    modes->addStretch();
    grid_->addLayout(modes, 2, 0, 1, 3);
    grid_->setColumnStretch(0, 3);
    grid_->setColumnStretch(1, 2);
    grid_->setColumnStretch(2, 4);
    connect(Edit_Pesquisa, &QLineEdit::returnPressed, this, &PainelPesquisa::enterNaPesquisa);
    retranslate();
}

void PainelPesquisa::retranslate() {
    Label_Campo->setText(textoPesquisa(QT_TRANSLATE_NOOP("Pesquisa", "Campo")));
    Label_Operador->setText(textoPesquisa(QT_TRANSLATE_NOOP("Pesquisa", "Operador")));
    Label_Valor->setText(textoPesquisa(QT_TRANSLATE_NOOP("Pesquisa", "Valor")));
    RB_Maiusculas->setText(textoPesquisa(QT_TRANSLATE_NOOP("Pesquisa", "&Maiúsculas")));
    RB_Minusculas->setText(textoPesquisa(QT_TRANSLATE_NOOP("Pesquisa", "Mi&núsculas")));
    RB_Identico->setText(textoPesquisa(QT_TRANSLATE_NOOP("Pesquisa", "&Idêntico")));
    for (int i = 0; i < CB_Operador->count(); ++i) {
        const QByteArray name = CB_Operador->itemData(i).toString().toUtf8();
        CB_Operador->setItemText(i, textoPesquisa(name.constData()));
    }
}

void PainelPesquisa::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void PainelPesquisa::setCampos(const std::vector<std::string>& names) {
    CB_Campo->clear();
    for (const std::string& name : names)
        CB_Campo->addItem(QString::fromStdString(name));
}

void PainelPesquisa::selecionarCampo(int position) {
    CB_Campo->setCurrentIndex(position >= 1 && position <= CB_Campo->count() ? position - 1 : -1);
}

void PainelPesquisa::selecionarOperador(int position) {
    CB_Operador->setCurrentIndex(position >= 1 && position <= CB_Operador->count() ? position - 1
                                                                                   : -1);
}

void PainelPesquisa::removerCampo(const std::string& name) {
    const int at = CB_Campo->findText(QString::fromStdString(name), Qt::MatchFixedString);
    if (at >= 0)
        CB_Campo->removeItem(at);
}

std::string PainelPesquisa::campo() const {
    return CB_Campo->currentText().toStdString();
}

std::string PainelPesquisa::operador() const {
    return CB_Operador->currentData().toString().toStdString();
}

LetterCase PainelPesquisa::modoLetra() const {
    if (RB_Minusculas->isChecked())
        return LetterCase::Minusculas;
    if (RB_Identico->isChecked())
        return LetterCase::Identico;
    return LetterCase::Maiusculas;
}

std::string PainelPesquisa::condicao() const {
    return searchConditionLine(campo(), operador(), Edit_Pesquisa->text().toStdString(),
                               modoLetra());
}

}  // namespace framework
