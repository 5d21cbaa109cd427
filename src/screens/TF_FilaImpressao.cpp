#include "screens/TF_FilaImpressao.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "db/DateTimeText.h"
#include "framework/HandlerGuard.h"
#include "framework/MessageBoxService.h"
#include "host/TerminalName.h"
#include "labels/engine/PrintQueue.h"

namespace screens {

namespace {

using labels::JournalEntry;
using labels::PrintState;

const std::string kBanco = "Data_Base";
const std::string kMotivoCancelamento = "Cancelada pelo operador na fila de impressão";

enum Coluna { ETIQUETA, PORTA, SITUACAO, TENTATIVAS, HORA, MOTIVO };

QString texto(const std::string& valor) {
    return QString::fromStdString(valor);
}

QString horaDa(const JournalEntry& entrada) {
    return entrada.dataSituacao.isNull() ? QString()
                                         : texto(db::dateTimeToStr(entrada.dataSituacao.asFloat()));
}

}  // namespace

TF_FilaImpressao::TF_FilaImpressao(QWidget* parent) : QDialog(parent) {
    montar();
}

TF_FilaImpressao::TF_FilaImpressao(QWidget* parent, const QString& porta)
    : TF_FilaImpressao(parent) {
    porta_ = porta;
    setWindowTitle(QString::fromUtf8("Fila de impressão - porta %1").arg(porta));
    atualizar();
}

TF_FilaImpressao* TF_FilaImpressao::recuperacao(QWidget* parent) {
    auto* janela = new TF_FilaImpressao(parent);
    janela->recuperacao_ = true;
    janela->setWindowTitle(QString::fromUtf8("Etiquetas não confirmadas"));
    janela->btnPausar->hide();
    janela->btnRepetirFalhas->hide();
    janela->atualizar();
    return janela;
}

bool TF_FilaImpressao::haPendentesAnteriores() {
    const auto pendentes = labels::PrintJournal(kBanco).pendentes(host::obterNomeTerminal());
    return std::any_of(pendentes.begin(), pendentes.end(), [](const JournalEntry& entrada) {
        return !labels::PrintQueue::global().viva(entrada.id);
    });
}

void TF_FilaImpressao::montar() {
    setObjectName("F_FilaImpressao");
    resize(860, 480);
    auto* layout = new QVBoxLayout(this);
    aviso = new QLabel(this);
    aviso->setObjectName("aviso");
    aviso->setWordWrap(true);
    layout->addWidget(aviso);

    grade = new QTableWidget(0, 6, this);
    grade->setObjectName("grade");
    grade->setHorizontalHeaderLabels(
        {"Etiqueta", "Porta", QString::fromUtf8("Situação"), "Tentativas", "Hora", "Motivo"});
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade->setSelectionMode(QAbstractItemView::ExtendedSelection);
    grade->verticalHeader()->hide();
    grade->horizontalHeader()->setStretchLastSection(true);
    for (const auto& [coluna, largura] :
         {std::pair{ETIQUETA, 110}, {PORTA, 150}, {SITUACAO, 170}, {TENTATIVAS, 70}, {HORA, 130}})
        grade->setColumnWidth(coluna, largura);
    layout->addWidget(grade);

    auto* botoes = new QHBoxLayout;
    const auto botao = [&](const char* nome, const QString& legenda,
                           void (TF_FilaImpressao::*acao)()) {
        auto* b = new QPushButton(legenda, this);
        b->setObjectName(nome);
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this,
                [this, acao] { framework::runGuarded([this, acao] { (this->*acao)(); }); });
        botoes->addWidget(b);
        return b;
    };
    btnRepetir = botao("btnRepetir", "&Repetir", &TF_FilaImpressao::repetirSelecionadas);
    btnRepetirFalhas =
        botao("btnRepetirFalhas", "Repetir &todas as falhas", &TF_FilaImpressao::repetirFalhas);
    btnCancelar =
        botao("btnCancelar", "&Cancelar etiquetas", &TF_FilaImpressao::cancelarSelecionadas);
    btnPausar = botao("btnPausar", "&Pausar porta", &TF_FilaImpressao::pausarOuRetomar);
    btnAtualizar = botao("btnAtualizar", "&Atualizar", &TF_FilaImpressao::atualizar);
    botoes->addStretch();
    btnFechar = new QPushButton("&Fechar", this);
    btnFechar->setObjectName("btnFechar");
    btnFechar->setAutoDefault(false);
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::accept);
    botoes->addWidget(btnFechar);
    layout->addLayout(botoes);
}

std::vector<JournalEntry> TF_FilaImpressao::lerEntradas() const {
    const labels::PrintJournal diario(kBanco);
    const std::string estacao = host::obterNomeTerminal();
    if (!recuperacao_)
        return diario.daPorta(estacao, porta_.toStdString());
    auto pendentes = diario.pendentes(estacao);
    std::erase_if(pendentes, [](const JournalEntry& entrada) {
        return labels::PrintQueue::global().viva(entrada.id);
    });
    return pendentes;
}

void TF_FilaImpressao::atualizar() {
    entradas_ = lerEntradas();
    grade->setRowCount(static_cast<int>(entradas_.size()));
    for (size_t i = 0; i < entradas_.size(); ++i) {
        const JournalEntry& entrada = entradas_[i];
        const QStringList celulas{texto(entrada.numeroCaixa),
                                  texto(entrada.porta),
                                  situacaoVisivel(entrada),
                                  QString::number(entrada.tentativas),
                                  horaDa(entrada),
                                  texto(entrada.motivo).replace('\r', ' ')};
        for (int coluna = 0; coluna < celulas.size(); ++coluna)
            grade->setItem(static_cast<int>(i), coluna, new QTableWidgetItem(celulas[coluna]));
    }
    mostrarEstadoPorta();
}

// A label the journal shows waiting that no job of this process holds was
// left by an earlier run; one that was being sent may already be on a box.
QString TF_FilaImpressao::situacaoVisivel(const JournalEntry& entrada) const {
    const bool viva = labels::PrintQueue::global().viva(entrada.id);
    switch (entrada.situacao) {
        case PrintState::Queued:
            return viva ? QString("Aguardando")
                        : QString::fromUtf8("Não impressa (execução anterior)");
        case PrintState::Sending:
            return viva ? QString("Imprimindo")
                        : QString::fromUtf8("Enviada sem confirmação: pode estar impressa");
        case PrintState::Sent:
            return QString::fromUtf8("Enviada (impressora sem confirmação)");
        case PrintState::Confirmed:
            return "Impressa";
        case PrintState::Failed:
            return "Falhou";
        case PrintState::Cancelled:
            return "Cancelada";
    }
    return {};
}

bool TF_FilaImpressao::podeRepetir(const JournalEntry& entrada) const {
    if (labels::PrintQueue::global().viva(entrada.id))
        return false;
    return entrada.situacao == PrintState::Failed || entrada.situacao == PrintState::Queued ||
           entrada.situacao == PrintState::Sending;
}

std::vector<const JournalEntry*> TF_FilaImpressao::selecionadas() const {
    std::vector<const JournalEntry*> escolhidas;
    for (const QModelIndex& linha : grade->selectionModel()->selectedRows()) {
        if (linha.row() < static_cast<int>(entradas_.size()))
            escolhidas.push_back(&entradas_[static_cast<size_t>(linha.row())]);
    }
    std::sort(escolhidas.begin(), escolhidas.end(),
              [](const JournalEntry* a, const JournalEntry* b) { return a->id < b->id; });
    return escolhidas;
}

// Nothing prints twice unless the operator says so: a label whose bytes may
// have reached the printer is printed again only after a question.
bool TF_FilaImpressao::confirmarRepeticao(const std::vector<const JournalEntry*>& entradas) {
    const auto talvezImpressas = std::count_if(entradas.begin(), entradas.end(), [](const auto* e) {
        return e->situacao == PrintState::Sending;
    });
    if (talvezImpressas == 0)
        return true;
    return framework::messageDlg(
               QString::fromUtf8(
                   "%1 etiqueta(s) foram enviadas à impressora sem confirmação e "
                   "podem já estar impressas numa caixa. Confira antes de repetir.\n\n"
                   "Imprimir novamente?")
                   .arg(talvezImpressas),
               framework::MessageType::Confirmation,
               framework::Yes | framework::No) == framework::mrYes;
}

void TF_FilaImpressao::repetir(const std::vector<const JournalEntry*>& entradas) {
    std::vector<const JournalEntry*> repetiveis;
    std::copy_if(entradas.begin(), entradas.end(), std::back_inserter(repetiveis),
                 [this](const auto* e) { return podeRepetir(*e); });
    if (repetiveis.empty() || !confirmarRepeticao(repetiveis)) {
        atualizar();
        return;
    }
    // Retried labels go ahead of what waits, so they are queued last first.
    for (auto it = repetiveis.rbegin(); it != repetiveis.rend(); ++it)
        labels::PrintQueue::global().repetir(**it, kBanco);
    atualizar();
}

void TF_FilaImpressao::repetirSelecionadas() {
    repetir(selecionadas());
}

void TF_FilaImpressao::repetirFalhas() {
    std::vector<const JournalEntry*> falhas;
    for (const JournalEntry& entrada : entradas_) {
        if (entrada.situacao == PrintState::Failed)
            falhas.push_back(&entrada);
    }
    std::sort(falhas.begin(), falhas.end(),
              [](const JournalEntry* a, const JournalEntry* b) { return a->id < b->id; });
    if (falhas.empty())
        labels::PrintQueue::global().retomar(porta_.toStdString());
    repetir(falhas);
}

void TF_FilaImpressao::cancelarSelecionadas() {
    for (const JournalEntry* entrada : selecionadas()) {
        if (!labels::impressa(entrada->situacao) && entrada->situacao != PrintState::Cancelled)
            labels::PrintQueue::global().cancelar(entrada->id, kMotivoCancelamento, kBanco);
    }
    atualizar();
}

void TF_FilaImpressao::pausarOuRetomar() {
    labels::PrintQueue& fila = labels::PrintQueue::global();
    const std::string porta = porta_.toStdString();
    if (fila.pausada(porta))
        fila.retomar(porta);
    else
        fila.pausarPeloOperador(porta);
    atualizar();
}

void TF_FilaImpressao::mostrarEstadoPorta() {
    if (recuperacao_) {
        aviso->setText(QString::fromUtf8(
            "Estas etiquetas ficaram sem confirmação de impressão numa execução anterior. As "
            "enviadas sem confirmação podem já estar impressas numa caixa: confira antes de "
            "repeti-las. Repita ou cancele cada uma; as que ficarem voltam a ser mostradas no "
            "próximo início."));
        return;
    }
    const bool pausada = labels::PrintQueue::global().pausada(porta_.toStdString());
    const auto retidas = labels::PrintQueue::global().retidas(porta_.toStdString()).size();
    btnPausar->setText(pausada ? "&Retomar porta" : "&Pausar porta");
    aviso->setText(pausada ? QString::fromUtf8("A porta está parada: %1 etiqueta(s) aguardam. "
                                               "Repita as falhas ou retome a porta para "
                                               "continuar, ou cancele as que não devem sair.")
                                 .arg(retidas)
                           : QString::fromUtf8("A porta está imprimindo."));
}

}  // namespace screens
