#include "screens/TF_PreEtiquetaQuantidade.h"

#include <QToolButton>
#include <QVBoxLayout>

#include "db/Command.h"
#include "db/Exceptions.h"
#include "db/NumberText.h"
#include "host/DatabaseHelpers.h"
#include "host/TerminalName.h"
#include "labels/engine/PrintJournal.h"
#include "labels/engine/TGeraEtiquetaTesteira.h"
#include "screens/ExecucaoImpressao.h"
#include "screens/FaixaInteira.h"
#include "screens/ImpressaoPreEtiqueta.h"
#include "screens/LinhaNovaTableModel.h"
#include "screens/LinhaNovaTableView.h"
#include "screens/TF_PreEtiqueta.h"

namespace screens {

namespace {

enum Coluna { NUMERO, GERAR, SITUACAO };

// The number becomes the label's box number and its bar code; the count, the
// label job's 32-bit piece quantity.
const FaixaInteira kNumeroPecas{"Número Peças", 1, 999999999};
const FaixaInteira kGerar{"Gerar", 1, 999999};

bool vazioOuZero(const db::Field& field) {
    const std::string text = field.asString();
    return text.empty() || text == "0";
}

}  // namespace

TF_PreEtiquetaQuantidade::TF_PreEtiquetaQuantidade(TF_PreEtiqueta& owner)
    : TF_EntryGrid5(&owner), owner_(owner) {
    setObjectName("F_PreEtiquetaQuantidade");
    setWindowTitle(QString::fromUtf8("Pré Etiqueta Quantidade"));
    resize(502, 543 + 41);
    B_Print->setText("&Imprimir");
    B_Print->setProperty("baseCaption", B_Print->text());

    MainTable.sql().assign({
        "select numero, chave, 0 gerar, caracter situacao",
        "  from vorna.clausula_in",
    });
    UPD_MainTable.insertSql().assign({
        "insert into vorna.clausula_in",
        "  (numero, chave, situacao, gerar)",
        "values",
        "  (:numero, :chave, :situacao, :gerar)",
    });
    MainTable.afterInsert = [this](db::Dataset&) { MainTableAfterInsert(); };
    MainTable.beforePost = [this](db::Dataset&) { MainTableBeforePost(); };
    MainTable.onStateChange = [this](db::Dataset&) { DS_MainTableStateChange(); };

    cxGrid1DBTableView1 =
        new LinhaNovaTableModel(MainTable,
                                {{"NUMERO", QString::fromUtf8("Número Peças"), 120},
                                 {"GERAR", "Gerar", 100},
                                 {"SITUACAO", "Status", 160}},
                                this);
    cxGrid1DBTableView1->setObjectName("cxGrid1DBTableView1");
    cxGrid1DBTableView1->setCellEditable([](int, int column) { return column != SITUACAO; });
    cxGrid1DBTableView1->setFaixa(NUMERO, kNumeroPecas);
    cxGrid1DBTableView1->setFaixa(GERAR, kGerar);
    connect(cxGrid1DBTableView1, &LinhaNovaTableModel::linhaNovaDigitada, this,
            &TF_PreEtiquetaQuantidade::DS_MainTableStateChange);
    cxGrid1 = new LinhaNovaTableView(*cxGrid1DBTableView1, Panel_Client);
    cxGrid1->setObjectName("cxGrid1");
    for (int c = 0; c < cxGrid1DBTableView1->columnCount(); ++c)
        cxGrid1->setColumnWidth(c, cxGrid1DBTableView1->column(c).width);
    auto* layout = new QVBoxLayout(Panel_Client);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(cxGrid1);
}

// The base form closes MainTable when it goes; by then this screen is gone.
TF_PreEtiquetaQuantidade::~TF_PreEtiquetaQuantidade() {
    MainTable.onStateChange = nullptr;
}

void TF_PreEtiquetaQuantidade::FormShow() {
    TF_EntryGrid5::FormShow();
    for (QToolButton* button : {B_Novo, B_Altera, B_Exclui, B_Filtro, B_Localiza})
        button->hide();
    B_Print->setEnabled(true);
    limparClausula();
    MainTable.close();
    MainTable.open();
    cxGrid1->anexarLinha();
}

void TF_PreEtiquetaQuantidade::FormClose() {
    TF_EntryGrid5::FormClose();
    limparClausula();
}

void TF_PreEtiquetaQuantidade::limparClausula() {
    db::Command command("Data_Base");
    command.sql().add("delete from vorna.clausula_in  ");
    command.execute();
}

void TF_PreEtiquetaQuantidade::MainTableAfterInsert() {
    MainTable.fieldByName("SITUACAO")
        .setValue(db::Value(QString::fromUtf8("Não enviado").toStdString()));
    MainTable.fieldByName("NUMERO").setValue(0.0);
    MainTable.fieldByName("CHAVE").setValue(0.0);
    MainTable.fieldByName("GERAR").setValue(0.0);
}

void TF_PreEtiquetaQuantidade::MainTableBeforePost() {
    if (vazioOuZero(MainTable.fieldByName("NUMERO")) || vazioOuZero(MainTable.fieldByName("GERAR")))
        throw db::Abort();
}

void TF_PreEtiquetaQuantidade::DS_MainTableStateChange() {
    B_Print->setEnabled(podeImprimir());
}

// The untouched row the grid keeps open for typing is its line for a new
// row, not a row of the list; one typed into must be completed or dropped.
bool TF_PreEtiquetaQuantidade::podeImprimir() const {
    return MainTable.state() == db::Dataset::State::Browse ||
           cxGrid1DBTableView1->linhaNovaIntocada();
}

// The cell being typed counts, as leaving it would; the untouched new row is
// left out of the run and comes back after it.
void TF_PreEtiquetaQuantidade::B_PrintClick() {
    if (!cxGrid1->concluirCelula() || !podeImprimir())
        return;
    const bool linhaNova = cxGrid1DBTableView1->linhaNovaIntocada();
    if (linhaNova)
        MainTable.cancel();
    imprimeEtiquetas();
    if (linhaNova)
        cxGrid1->anexarLinha();
}

void TF_PreEtiquetaQuantidade::imprimeEtiquetas() {
    if (!confirmarEnvioImpressora())
        return;
    execucao_ = ExecucaoImpressao::iniciar(this);
    const EnvioDaExecucao envio(execucao_);
    MainTable.first();
    while (!MainTable.eof()) {
        const double idLayout = owner_.linhaAtual("ID_LAYOUT_PRE_ETQ_QUANTIDADE");
        const bool enviado = enviarImpressao(MainTable.fieldByName("NUMERO").asInteger(),
                                             MainTable.fieldByName("GERAR").asInteger(), idLayout);
        if (!enviado)
            execucao_->registrarFalha();
        MainTable.edit();
        MainTable.fieldByName("SITUACAO")
            .setValue(db::Value(
                QString::fromUtf8(enviado ? "Aguardando" : "Falha no envio").toStdString()));
        MainTable.next();
    }
}

// Any failure of one row only marks it, so the run reaches every row. The
// row shows "Enviado" once the printer has the label.
bool TF_PreEtiquetaQuantidade::enviarImpressao(int64_t numero, int64_t, double idLayout) {
    try {
        const int64_t gerar = MainTable.fieldByName("GERAR").asInteger();
        if (!abrirLayoutAtivo(Q_Layout, idLayout))
            return false;
        labels::JournalEntry registro;
        registro.id = host::obterProximoSequencial("vorna_pcp.sq_impressao_etiqueta");
        registro.numeroCaixa = db::intToStr(numero);
        registro.porta = owner_.portaImpressora().toStdString();
        registro.idLayout = Q_Layout.fieldByName("ID_LAYOUT_EXP").asFloat();
        registro.idIdioma = db::Value(Q_Layout.fieldByName("ID_IDIOMA").asFloat());
        registro.codigoEmpresa = empresaDaLinhaAtual(owner_);
        registro.quantidadePecas = db::Value(static_cast<double>(gerar));
        labels::PrintJournal("Data_Base").registrarFila(registro, host::obterNomeTerminal());
        labels::TEtiqueta etq = registro.etiqueta({});
        const auto linha = static_cast<size_t>(MainTable.recNo() - 1);
        etq.aoConcluirImpressao = execucao_->registrar(
            [=, this](labels::PrintState situacao) { mostrarDesfecho(linha, numero, situacao); });
        labels::TGeraEtiquetaTesteira::CriarEtq(etq, false);
        return true;
    } catch (...) {
        return false;
    }
}

void TF_PreEtiquetaQuantidade::mostrarDesfecho(size_t linha, int64_t numero,
                                               labels::PrintState situacao) {
    if (!MainTable.active() || linha >= static_cast<size_t>(MainTable.recordCount()))
        return;
    if (MainTable.rowValues(linha)[MainTable.fieldByName("NUMERO").index()].asInteger() != numero)
        return;
    const char* texto = situacao == labels::PrintState::Confirmed ? "Enviado"
                        : situacao == labels::PrintState::Sent    ? "Enviado sem confirmação"
                        : situacao == labels::PrintState::Failed  ? "Falha na impressão"
                                                                  : "Cancelado";
    MainTable.setRowValue(linha, MainTable.fieldByName("SITUACAO").index(),
                          db::Value(QString::fromUtf8(texto).toStdString()));
    cxGrid1DBTableView1->cellChanged(static_cast<int>(linha), SITUACAO);
}

}  // namespace screens
