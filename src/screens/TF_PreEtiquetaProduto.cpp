/*
 * Lists the products of one production line for a chosen programming day and prints pre-labels for
 * the selected ones. FormShow resets the screen, Atualizar opens MainTable with the margin, line,
 * day and optional order bound, and Imprimir checks the counts, asks for confirmation and walks
 * the selected rows. For each label, gerarEtiqueta writes the pre-label and its print-journal row
 * in one database block and hands the entry to the label engine. Two modes come from the owner's
 * current line: pieces mode keeps per-day piece rows in Q_QtdePecas, whose label counts sum into
 * GERAR, and order mode ties every label to the order chosen from Q_OP. Printer answers arrive
 * later through callbacks and add to IMPRESSAS or FALHAS on the product's row.
 */
#include "screens/TF_PreEtiquetaProduto.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include "db/Command.h"
#include "db/DateTimeText.h"
#include "db/Exceptions.h"
#include "db/NumberText.h"
#include "framework/CellColourDelegate.h"
#include "framework/CheckBoxDelegate.h"
#include "framework/GroupedGridView.h"
#include "framework/GroupingModel.h"
#include "framework/HandlerGuard.h"
#include "framework/MessageBoxService.h"
#include "framework/NumberFormatDelegate.h"
#include "host/DatabaseHelpers.h"
#include "host/TerminalName.h"
#include "labels/engine/TGeraEtiquetaTesteira.h"
#include "screens/ClarearCor.h"
#include "screens/EnterNaGrade.h"
#include "screens/ExecucaoImpressao.h"
#include "screens/FaixaInteira.h"
#include "screens/ImpressaoPreEtiqueta.h"
#include "screens/InteirosTableModel.h"
#include "screens/LinhaNovaTableModel.h"
#include "screens/LinhaNovaTableView.h"
#include "screens/NumeroFormatado.h"
#include "screens/PreEtiquetaProdutoStatements.h"
#include "screens/TF_PreEtiqueta.h"

namespace screens {

// The line bound as id_linha_producao in every query and insert here; it is set only through
// setLinhaProducao and stays 0 until then. It sits at namespace scope, so every instance of the
// screen shares it.
double idLinhaProducaoPreEtiqueta = 0;

namespace {

// Column positions of cxGrid1DBTableView1, in the same order as the column list given in
// buildProductGrid; editability, ranges and delegates are all addressed by these values, so
// reordering one list means reordering the other.
enum Coluna {
    SEL,
    PRODUTO,
    FAMILIA,
    DESCRICAO,
    PROGRAMADO,
    UN,
    PESO,
    EXISTENTES,
    SUGERIDO,
    GERAR,
    IMPRESSOS,
    FALHAS
};
// Column positions of view_QtdePecas, matching its two-column list in buildPiecesPanel.
enum ColunaPecas { PECAS, ETIQUETAS };

// A product's run records every pre-label one by one; the pieces go into the
// label job's 32-bit piece quantity. A piece row of 0 labels waits for a day
// that needs it.
const FaixaInteira kGerar{"Gerar", 0, 9999};
// A piece row needs at least 1 piece, while its label count may be 0, so a row of 0 pieces is
// refused both when it is posted and when it is printed.
const FaixaInteira kPecas{"Peças", 1, 999999};
const FaixaInteira kEtiquetas{"Etiquetas", 0, 9999};
// Upper bound for lerMargem: a margin from 0 to 999 percent is accepted.
constexpr double kMargemMaxima = 999;

// Background of the GERAR cells while they can be typed into, which is only outside pieces mode.
const QColor kAmareloClaro(255, 248, 179);
// Header colour of the piece grid and the base from which its row colours are lightened.
const QColor kCabecalhoPecas(255, 255, 128);

// Every button and date slot in this file runs its handler through framework::runGuarded instead
// of calling it directly; the handlers stop with db::Abort.
template <typename Handler>
void guarded(Handler handler) {
    framework::runGuarded(handler);
}

// The button is parented to the given widget, so Qt deletes it along with that widget.
QToolButton* botao(QWidget* parent, const char* name, const QString& text) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(text);
    return button;
}

// Converts a calendar day to the double day number that db uses for dates; paraData reverses the
// conversion and drops any time of day.
double paraDias(const QDate& date) {
    return db::encodeDate(date.year(), date.month(), date.day());
}

QDate paraData(double days) {
    const db::DateParts parts = db::decodeDateTime(days);
    return QDate(parts.year, parts.month, parts.day);
}

// The type is set before the value, so a null value still binds as a float parameter.
void setFloatOrNull(db::Param& param, const db::Value& value) {
    param.setType(db::FieldType::Float);
    param.setValue(value);
}

// Shows the product code together with the range's own message, then throws db::Abort, so the run
// stops at the first product that is out of range.
[[noreturn]] void recusarQuantidade(const db::Value& codigoProduto, const FaixaInteira& faixa) {
    framework::messageDlg(
        QString::fromUtf8("Produto %1: %2")
            .arg(QString::fromStdString(codigoProduto.asString()), faixa.mensagem()),
        framework::MessageType::Warning, framework::Ok);
    throw db::Abort();
}

}  // namespace

// The base grid's record buttons are hidden and disabled because only SEL and GERAR can be edited
// here. Imprimir stays disabled until atualizarProdutos finds products.
TF_PreEtiquetaProduto::TF_PreEtiquetaProduto(TF_PreEtiqueta& owner)
    : TF_EntryGrid5(&owner), owner_(owner) {
    setObjectName("F_PreEtiquetaProduto");
    setWindowTitle(QString::fromUtf8("Pré Etiqueta Produto"));
    resize(1123, 565 + 41);
    for (QToolButton* button : {B_Novo, B_Altera, B_Exclui, B_Localiza, B_Filtro}) {
        button->hide();
        button->setEnabled(false);
    }
    B_Pesquisa_Principal->setEnabled(false);
    B_Print->setText("&Imprimir");
    B_Print->setProperty("baseCaption", B_Print->text());
    B_Print->setEnabled(false);

    prepareStatements();
    // Panel_Client gets its vertical layout first, because buildProgrammingPanel adds its panel
    // through parent->layout() cast to QVBoxLayout.
    auto* layout = new QVBoxLayout(Panel_Client);
    layout->setContentsMargins(0, 0, 0, 0);
    buildProgrammingPanel(Panel_Client);
    auto* body = new QWidget(Panel_Client);
    // The horizontal row layout must exist before buildProductGrid and buildPiecesPanel, since
    // each adds its column through parent->layout().
    auto* row = new QHBoxLayout(body);
    row->setContentsMargins(0, 0, 0, 0);
    buildProductGrid(body);
    buildPiecesPanel(body);
    layout->addWidget(body, 1);
}

TF_PreEtiquetaProduto::~TF_PreEtiquetaProduto() {
    MainTable.close();
}

void TF_PreEtiquetaProduto::prepareStatements() {
    // Opening or moving MainTable calls MainTableAfterScroll, which refreshes the piece rows of
    // the current product.
    MainTable.sql().assign(preEtiquetaProdutoListSql());
    MainTable.afterScroll = [this](db::Dataset&) { MainTableAfterScroll(); };

    // The line's still-open programming tables for the day, in priority order. The DESCRICAO field
    // fills the text of cbmOrdemProducao, and ID_TABELA_PCP becomes each item's data.
    Q_OP.sql().assign({
        "SELECT OP.ID_TABELA_PCP,",
        "       OP.ID_ORDEM_PRODUCAO,",
        "       SUBSTR(OP.ID_TABELA_PCP || ' - ' || P.DESCRICAO, 1, 200) DESCRICAO",
        "  FROM VORNA_PCP.ORDEM_PRODUCAO OP,",
        "       VORNA_PCP.TABELA_PCP T,",
        "       VORNA_VEN.PRODUTO P",
        " WHERE T.ID_TABELA_PCP = OP.ID_TABELA_PCP",
        "   AND P.SEQUENCIAL_PRODUTO = OP.SEQUENCIAL_PRODUTO",
        "   AND T.ID_LINHA_PRODUCAO = :id_linha_producao",
        "   AND TRUNC(T.DATA_PROGRAMACAO) = TRUNC(:DATA)",
        "   AND T.DATA_ENCERRAMENTO IS NULL",
        " ORDER BY T.PRIORIDADE, OP.ID_TABELA_PCP, OP.ID_ORDEM_PRODUCAO",
    });

    // Piece rows of one product for one day. TRUNC on both sides makes the time of day irrelevant
    // to the match.
    Q_QtdePecas.sql().assign({
        "select id_produto_pecas,",
        "       sequencial_produto,",
        "       quantidade_pecas,",
        "       quantidade_etiquetas,",
        "       data_programacao",
        "  from vorna_pcp.produto_pecas",
        " where sequencial_produto = :sequencial_produto",
        "   and trunc(data_programacao) = trunc(:data_programacao)",
    });
    // With cached updates on, applyUpdates runs these statements. Modify and delete find the row
    // by its old id, because every post gives the row a new id.
    Up_QtdePecas.insertSql().assign({
        "insert into vorna_pcp.produto_pecas",
        "  (id_produto_pecas, sequencial_produto, quantidade_pecas, quantidade_etiquetas,",
        "   data_programacao)",
        "values",
        "  (:id_produto_pecas, :sequencial_produto, :quantidade_pecas, :quantidade_etiquetas,",
        "   :data_programacao)",
    });
    Up_QtdePecas.modifySql().assign({
        "update vorna_pcp.produto_pecas",
        "   set id_produto_pecas = :id_produto_pecas,",
        "       sequencial_produto = :sequencial_produto,",
        "       quantidade_pecas = :quantidade_pecas,",
        "       quantidade_etiquetas = :quantidade_etiquetas,",
        "       data_programacao = :data_programacao",
        " where id_produto_pecas = :OLD_id_produto_pecas",
    });
    Up_QtdePecas.deleteSql().assign({
        "delete from vorna_pcp.produto_pecas",
        " where id_produto_pecas = :OLD_id_produto_pecas",
    });
    // Edits are held until Q_QtdePecasAfterPost applies and commits them. Deletion reuses the same
    // handler, so a removed row is also written at once and GERAR is recounted.
    Q_QtdePecas.cachedUpdates = true;
    Q_QtdePecas.updateObject = &Up_QtdePecas;
    Q_QtdePecas.onNewRecord = [this](db::Dataset&) { Q_QtdePecasNewRecord(); };
    Q_QtdePecas.beforePost = [this](db::Dataset&) { Q_QtdePecasBeforePost(); };
    Q_QtdePecas.afterPost = [this](db::Dataset&) { Q_QtdePecasAfterPost(); };
    Q_QtdePecas.afterDelete = [this](db::Dataset&) { Q_QtdePecasAfterPost(); };
    Q_QtdePecas.afterOpen = [this](db::Dataset&) { Q_QtdePecasAfterOpen(); };
}

// Builds three rows: the programming date, the order row (pnlClient, shown only in order mode) and
// the margin with its refresh button.
void TF_PreEtiquetaProduto::buildProgrammingPanel(QWidget* parent) {
    pnlProgramacao = new QWidget(parent);
    pnlProgramacao->setObjectName("pnlProgramacao");
    auto* rows = new QVBoxLayout(pnlProgramacao);
    rows->setContentsMargins(4, 2, 4, 2);

    auto* top = new QHBoxLayout();
    top->addWidget(new QLabel(QString::fromUtf8("Programação"), pnlProgramacao));
    cxDateEdit1 = new QDateEdit(pnlProgramacao);
    cxDateEdit1->setObjectName("cxDateEdit1");
    cxDateEdit1->setDisplayFormat("dd/MM/yyyy");
    cxDateEdit1->setCalendarPopup(true);
    top->addWidget(cxDateEdit1);
    top->addStretch();
    rows->addLayout(top);

    pnlClient = new QWidget(pnlProgramacao);
    pnlClient->setObjectName("pnlClient");
    auto* middle = new QHBoxLayout(pnlClient);
    middle->setContentsMargins(0, 0, 0, 0);
    middle->addWidget(new QLabel(QString::fromUtf8("Ordem Produção"), pnlClient));
    cbmOrdemProducao = new QComboBox(pnlClient);
    cbmOrdemProducao->setObjectName("cbmOrdemProducao");
    cbmOrdemProducao->setMinimumWidth(320);
    middle->addWidget(cbmOrdemProducao);
    middle->addStretch();
    rows->addWidget(pnlClient);

    auto* bottom = new QHBoxLayout();
    bottom->addWidget(new QLabel("Margem", pnlProgramacao));
    // Starts at a margin of 10 percent.
    edtmargem = new QLineEdit("10", pnlProgramacao);
    edtmargem->setObjectName("edtmargem");
    edtmargem->setMaximumWidth(60);
    bottom->addWidget(edtmargem);
    bottom->addWidget(new QLabel("%", pnlProgramacao));
    btnatualizar = botao(pnlProgramacao, "btnatualizar", "Atualizar");
    btnatualizar->setAutoRaise(true);
    btnatualizar->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    bottom->addWidget(btnatualizar);
    bottom->addStretch();
    rows->addLayout(bottom);
    // Relies on the parent's QVBoxLayout set in the constructor.
    static_cast<QVBoxLayout*>(parent->layout())->addWidget(pnlProgramacao);

    connect(btnatualizar, &QToolButton::clicked, this,
            [this] { guarded([this] { btnatualizarClick(); }); });
    // Fires on every change of date. FormShow blocks this signal while it loads the server date.
    connect(cxDateEdit1, &QDateEdit::dateChanged, this,
            [this] { guarded([this] { cxDateEdit1PropertiesEditValueChanged(); }); });
}

void TF_PreEtiquetaProduto::buildProductGrid(QWidget* parent) {
    auto* column = new QWidget(parent);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    cxGrid1DBTableView1 =
        new InteirosTableModel(MainTable,
                               {{"SEL", "", 38},
                                {"CODIGO_PRODUTO", "Produto", 70},
                                {"DESC_FAMILIA", QString::fromUtf8("Família"), 140},
                                {"DESC_PRODUTO", QString::fromUtf8("Descrição"), 260},
                                {"QUANTIDADE_PRODUZIR", "Programado", 80},
                                {"UNIDADE", "Un", 40},
                                {"PESO_MEDIO", "Peso", 70},
                                {"EXISTENTES", "Existentes", 70},
                                {"SUGERIDO", "Sugerido", 70},
                                {"GERAR", "Gerar", 70},
                                {"IMPRESSAS", "Impressos", 70},
                                {"FALHAS", "Falhas", 60}},
                               this);
    cxGrid1DBTableView1->setObjectName("cxGrid1DBTableView1");
    // SEL is always editable. GERAR is editable only outside pieces mode, because in pieces mode
    // totalizarEtiquetas writes it from the piece rows.
    cxGrid1DBTableView1->setCellEditable(
        [this](int, int c) { return c == SEL || (c == GERAR && !modoPecas()); });
    // Values typed into GERAR are checked against 0 to 9999. A refused entry emits
    // entradaRecusada, which the focus handler below reacts to.
    cxGrid1DBTableView1->setFaixa(GERAR, kGerar);
    // Rows are grouped by family, and the family's own column is hidden further down.
    auto* grupos = new framework::GroupingModel(*cxGrid1DBTableView1, {FAMILIA}, this);
    cxGrid1 = new framework::GroupedGridView(*grupos, column);
    cxGrid1->setObjectName("cxGrid1");
    cxGrid1->installEventFilter(new EnterNaGrade(cxGrid1));
    // The refusal's message box took the focus from the cell's editor.
    connect(cxGrid1DBTableView1, &InteirosTableModel::entradaRecusada, cxGrid1,
            [this] { cxGrid1->setFocus(); });
    cxGrid1->setColumnHidden(FAMILIA, true);
    // The check box stores "1" and "0", which is why selection is tested everywhere as SEL == 1.
    cxGrid1->setItemDelegateForColumn(SEL, new framework::CheckBoxDelegate("1", "0", cxGrid1));
    // Builds a fresh delegate on each call, so every integer column gets its own instance owned by
    // cxGrid1.
    const auto inteiro = [this] {
        return new framework::NumberFormatDelegate(
            [](double value) { return formatarInteiroAgrupado(value); }, cxGrid1);
    };
    for (int c : {PROGRAMADO, EXISTENTES, SUGERIDO})
        cxGrid1->setItemDelegateForColumn(c, inteiro());
    cxGrid1->setItemDelegateForColumn(
        PESO, new framework::NumberFormatDelegate(
                  [](double value) { return formatarDuasCasasAgrupado(value); }, cxGrid1));
    // Paints the yellow background only while GERAR is editable, following the same modoPecas test
    // as setCellEditable.
    cxGrid1->setItemDelegateForColumn(GERAR, new framework::CellColourDelegate(
                                                 [this](const QModelIndex&) {
                                                     framework::CellColourDelegate::Colours colours;
                                                     if (!modoPecas())
                                                         colours.background = kAmareloClaro;
                                                     return colours;
                                                 },
                                                 cxGrid1));
    // Column widths come from the widths given in the model's column list.
    for (int c = 0; c < cxGrid1DBTableView1->columnCount(); ++c)
        cxGrid1->setColumnWidth(c, cxGrid1DBTableView1->column(c).width);
    layout->addWidget(cxGrid1, 1);

    auto* bar = new QWidget(column);
    auto* barLayout = new QHBoxLayout(bar);
    b_SelecionarTodos = botao(bar, "b_SelecionarTodos", "Selecionar Todos");
    b_SelecionarTodos->setToolTip("Selecionar Todos");
    b_DesmarcarTodos = botao(bar, "b_DesmarcarTodos", "Desmarcar Todos");
    b_DesmarcarTodos->setToolTip("Desmarcar Todos");
    b_InverterSelecao = botao(bar, "b_InverterSelecao", QString::fromUtf8("Inverter Seleção"));
    b_InverterSelecao->setToolTip(QString::fromUtf8("Inverter Seleção"));
    // The invert button is hidden but still connected below.
    b_InverterSelecao->hide();
    for (QToolButton* button : {b_SelecionarTodos, b_DesmarcarTodos, b_InverterSelecao})
        barLayout->addWidget(button);
    barLayout->addStretch();
    layout->addWidget(bar);
    parent->layout()->addWidget(column);

    // Captureless lambdas convert to the plain function pointer that marcarTodos takes.
    connect(b_SelecionarTodos, &QToolButton::clicked, this,
            [this] { guarded([this] { marcarTodos([](int) { return 1; }); }); });
    connect(b_DesmarcarTodos, &QToolButton::clicked, this,
            [this] { guarded([this] { marcarTodos([](int) { return 0; }); }); });
    connect(b_InverterSelecao, &QToolButton::clicked, this, [this] {
        guarded([this] { marcarTodos([](int atual) { return atual == 1 ? 0 : 1; }); });
    });
}

void TF_PreEtiquetaProduto::buildPiecesPanel(QWidget* parent) {
    pnQuantidadePecas = new QWidget(parent);
    pnQuantidadePecas->setObjectName("pnQuantidadePecas");
    // A fixed width of 275 keeps the piece grid and its button column from taking space away from
    // the product grid.
    pnQuantidadePecas->setFixedWidth(185 + 90);
    auto* layout = new QHBoxLayout(pnQuantidadePecas);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* gridSide = new QWidget(pnQuantidadePecas);
    auto* gridLayout = new QVBoxLayout(gridSide);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    gridLayout->addWidget(new QLabel(QString::fromUtf8("Quantidades Peças"), gridSide));
    view_QtdePecas = new LinhaNovaTableModel(Q_QtdePecas,
                                             {{"QUANTIDADE_PECAS", QString::fromUtf8("Peças"), 80},
                                              {"QUANTIDADE_ETIQUETAS", "Etiquetas", 80}},
                                             this);
    view_QtdePecas->setObjectName("view_QtdePecas");
    // Both piece columns get range checks: pieces from 1 to 999999 and labels from 0 to 9999.
    view_QtdePecas->setFaixa(PECAS, kPecas);
    view_QtdePecas->setFaixa(ETIQUETAS, kEtiquetas);
    grd_QtdePecas = new LinhaNovaTableView(*view_QtdePecas, gridSide);
    grd_QtdePecas->setObjectName("grd_QtdePecas");
    // Only a vertical scroll bar: the columns share the grid's width.
    grd_QtdePecas->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grd_QtdePecas->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    grd_QtdePecas->horizontalHeader()->setStyleSheet(
        QString("QHeaderView::section { background: %1; }").arg(kCabecalhoPecas.name()));
    // Text is black on alternating rows: odd rows are lightened by 85 from the header colour and
    // even rows by 90.
    grd_QtdePecas->setItemDelegate(new framework::CellColourDelegate(
        [](const QModelIndex& index) {
            framework::CellColourDelegate::Colours colours;
            colours.text = QColor(Qt::black);
            colours.background = clarearCor(kCabecalhoPecas, index.row() % 2 == 1 ? 85 : 90);
            return colours;
        },
        grd_QtdePecas));
    gridLayout->addWidget(grd_QtdePecas, 1);
    layout->addWidget(gridSide);

    pnlRigth = new QWidget(pnQuantidadePecas);
    pnlRigth->setObjectName("pnlRigth");
    auto* buttons = new QVBoxLayout(pnlRigth);
    btnAdicionar = botao(pnlRigth, "btnAdicionar", "Adicionar");
    btnExcluir = botao(pnlRigth, "btnExcluir", "Excluir");
    // Both buttons stay disabled until MainTableAfterOpen finds products in pieces mode.
    btnAdicionar->setEnabled(false);
    btnExcluir->setEnabled(false);
    buttons->addWidget(btnAdicionar);
    buttons->addWidget(btnExcluir);
    buttons->addStretch();
    layout->addWidget(pnlRigth);
    parent->layout()->addWidget(pnQuantidadePecas);

    connect(btnAdicionar, &QToolButton::clicked, this,
            [this] { guarded([this] { btnAdicionarClick(); }); });
    connect(btnExcluir, &QToolButton::clicked, this,
            [this] { guarded([this] { btnExcluirClick(); }); });
}

void TF_PreEtiquetaProduto::setLinhaProducao(double idLinhaProducao) {
    // Writes the namespace-level line id, so the next list, order query and inserts use this line.
    idLinhaProducaoPreEtiqueta = idLinhaProducao;
}

bool TF_PreEtiquetaProduto::modoPecas() {
    // Re-read on every call from the owner's current line. A null value or no line reads as 0,
    // which turns the mode off.
    return owner_.linhaAtual("PRE_ETIQUETA_QTD_PRODUTOS") == 1;
}

bool TF_PreEtiquetaProduto::modoOrdem() {
    return owner_.linhaAtual("PRE_ETIQUETA_ID_TABELA_PCP") == 1;
}

double TF_PreEtiquetaProduto::dataProgramacao() const {
    return paraDias(cxDateEdit1->date());
}

double TF_PreEtiquetaProduto::ordemEscolhida() const {
    const QVariant key = cbmOrdemProducao->currentData();
    // At index -1 the combo has no valid data, so an empty order list yields 0.
    return key.isValid() ? key.toDouble() : 0;
}

void TF_PreEtiquetaProduto::FormShow() {
    // Steps run in a set order: lists are closed, vAtualiza is allowed, the server date is set
    // with the date signal blocked so the change handler does not close lists and reload orders a
    // second time, and then the orders are reloaded once explicitly.
    fecharListas();
    vAtualiza = true;
    {
        const QSignalBlocker quiet(cxDateEdit1);
        cxDateEdit1->setDate(paraData(host::obterDataHoraServidor()));
    }
    reabrirOrdens();
    const bool ordem = modoOrdem();
    pnlClient->setVisible(ordem);
    // The panel is 81 high with the order row and 55 high without it.
    pnlProgramacao->setFixedHeight(ordem ? 81 : 55);
    pnQuantidadePecas->setVisible(modoPecas());
    cxGrid1->viewport()->update();
}

void TF_PreEtiquetaProduto::reabrirOrdens() {
    // Rebinds the day and line each time, because the date or the line may have changed since the
    // last open.
    Q_OP.close();
    Q_OP.paramByName("DATA").setValue(db::DateTime{dataProgramacao()});
    Q_OP.paramByName("id_linha_producao").setAsFloat(idLinhaProducaoPreEtiqueta);
    Q_OP.open();
    cbmOrdemProducao->clear();
    for (Q_OP.first(); !Q_OP.eof(); Q_OP.next())
        cbmOrdemProducao->addItem(QString::fromStdString(Q_OP.fieldByName("DESCRICAO").asString()),
                                  Q_OP.fieldByName("ID_TABELA_PCP").asFloat());
    // Leaves the cursor on the first order; an empty list selects index -1, so ordemEscolhida
    // returns 0.
    Q_OP.first();
    cbmOrdemProducao->setCurrentIndex(Q_OP.isEmpty() ? -1 : 0);
}

// Each showing, and a change of day in pieces mode, starts with no list and
// no piece rows, so nothing is left to print or edit.
void TF_PreEtiquetaProduto::fecharListas() {
    // Closing both datasets and disabling Imprimir and the piece buttons leaves nothing from the
    // old day to print or edit.
    MainTable.close();
    Q_QtdePecas.close();
    for (QWidget* widget :
         std::initializer_list<QWidget*>{B_Print, pnlRigth, btnAdicionar, btnExcluir})
        widget->setEnabled(false);
}

void TF_PreEtiquetaProduto::btnatualizarClick() {
    // Focus goes to the margin first, so the user lands there when the blank-margin message
    // closes.
    edtmargem->setFocus();
    if (edtmargem->text().trimmed().isEmpty()) {
        framework::messageDlg(QString::fromUtf8("Preencher margem com valor numérico!"),
                              framework::MessageType::Plain, framework::Ok);
        throw db::Abort();
    }
    atualizarProdutos();
}

// The margin in percent, with the regional decimal separator.
double TF_PreEtiquetaProduto::lerMargem() {
    // For example, "1000" is above 999 and "-1" is below 0, so both show the message and abort, as
    // does text that does not parse.
    double margem = 0;
    if (db::tryStrToFloat(edtmargem->text().toStdString(), margem) && margem >= 0 &&
        margem <= kMargemMaxima)
        return margem;
    framework::messageDlg(
        QString::fromUtf8("Preencher margem com valor numérico de 0 a %1!").arg(kMargemMaxima),
        framework::MessageType::Plain, framework::Ok);
    throw db::Abort();
}

void TF_PreEtiquetaProduto::atualizarProdutos() {
    const double margem = lerMargem();
    MainTable.close();
    // setAll fills every parameter with that name in the list SQL. The order id is 0 when order
    // mode is off.
    MainTable.params().setAll("margem", margem);
    MainTable.params().setAll("id_linha_producao", idLinhaProducaoPreEtiqueta);
    MainTable.params().setAll("data_programacao", db::DateTime{dataProgramacao()});
    MainTable.params().setAll("id_tabela_pcp", modoOrdem() ? ordemEscolhida() : 0.0);
    MainTable.open();
    // In pieces mode, the current product's piece rows are read again and their label total is
    // written into GERAR.
    if (modoPecas()) {
        reabrirPecas();
        totalizarEtiquetas();
    }
    B_Print->setEnabled(!MainTable.isEmpty());
}

void TF_PreEtiquetaProduto::MainTableAfterOpen() {
    // The base behaviour runs first. Outside pieces mode the piece buttons stay as fecharListas
    // left them.
    TF_EntryGrid5::MainTableAfterOpen();
    if (!modoPecas())
        return;
    const bool hasProducts = !MainTable.isEmpty();
    pnlRigth->setEnabled(hasProducts);
    btnAdicionar->setEnabled(hasProducts);
    // Excluir also needs open piece rows, because deleting acts on the current Q_QtdePecas row.
    btnExcluir->setEnabled(hasProducts && Q_QtdePecas.active() && !Q_QtdePecas.isEmpty());
}

void TF_PreEtiquetaProduto::MainTableAfterScroll() {
    programarPecas();
}

void TF_PreEtiquetaProduto::reabrirPecas() {
    Q_QtdePecas.close();
    // Binds the product on MainTable's current row, so the piece rows always follow the product
    // grid's cursor.
    Q_QtdePecas.paramByName("sequencial_produto")
        .setAsFloat(MainTable.fieldByName("SEQUENCIAL_PRODUTO").asFloat());
    Q_QtdePecas.paramByName("data_programacao").setValue(db::DateTime{dataProgramacao()});
    Q_QtdePecas.open();
}

// Runs a one-off statement bound to the current product and day. setAll is used because a name
// such as sequencial_produto can appear more than once in the SQL.
void TF_PreEtiquetaProduto::executarComandoPecas(std::vector<std::string> lines) {
    db::Command command("Data_Base");
    command.sql().assign(std::move(lines));
    command.params().setAll("sequencial_produto",
                            MainTable.fieldByName("SEQUENCIAL_PRODUTO").asFloat());
    command.params().setAll("data_programacao", db::DateTime{dataProgramacao()});
    command.execute();
}

void TF_PreEtiquetaProduto::programarPecas() {
    // Skipped while a date change closes the lists (vAtualiza false), with no list or no product,
    // outside pieces mode, or for a product sequence below 1.
    if (!vAtualiza || !MainTable.active() || MainTable.isEmpty() || !modoPecas() ||
        MainTable.fieldByName("SEQUENCIAL_PRODUTO").asFloat() < 1)
        return;
    reabrirPecas();
    // With no rows for the day, the product's rows from its latest earlier day are copied with 0
    // labels. For example, rows on the 3rd with 50 pieces give the 5th a row of 50 pieces and 0
    // labels; with no earlier day, nothing is inserted.
    if (Q_QtdePecas.isEmpty()) {
        executarComandoPecas({
            "insert into vorna_pcp.produto_pecas",
            "  (id_produto_pecas, sequencial_produto, quantidade_pecas, quantidade_etiquetas,",
            "   data_programacao)",
            "select vorna_pcp.sq_produto_pecas.nextval,",
            "       p.sequencial_produto,",
            "       p.quantidade_pecas,",
            "       0,",
            "       :data_programacao",
            "  from vorna_pcp.produto_pecas p",
            " where p.sequencial_produto = :sequencial_produto",
            "   and trunc(p.data_programacao) =",
            "       (select max(trunc(p2.data_programacao))",
            "          from vorna_pcp.produto_pecas p2",
            "         where p2.sequencial_produto = :sequencial_produto",
            "           and trunc(p2.data_programacao) < trunc(:data_programacao))",
        });
        reabrirPecas();
    }
    // Zeroes the label counts of this product on every other day. The open rows belong to the
    // chosen day, so they stay current without another read.
    executarComandoPecas({
        " update vorna_pcp.produto_pecas set quantidade_etiquetas = 0 ",
        "  where sequencial_produto = :sequencial_produto ",
        "    and trunc(data_programacao) <> trunc(:data_programacao) ",
    });
}

void TF_PreEtiquetaProduto::totalizarEtiquetas() {
    if (!modoPecas() || !MainTable.active() || MainTable.isEmpty() || !Q_QtdePecas.active() ||
        Q_QtdePecas.isEmpty())
        return;
    // Sums QUANTIDADE_ETIQUETAS over all of the day's piece rows, counting null as 0. For example,
    // rows of 2 and 3 labels write 5 into GERAR.
    const size_t etiquetas = Q_QtdePecas.fieldByName("QUANTIDADE_ETIQUETAS").index();
    double total = 0;
    for (int row = 0; row < Q_QtdePecas.recordCount(); ++row) {
        const db::Value& value = Q_QtdePecas.rowValues(static_cast<size_t>(row))[etiquetas];
        total += value.isNull() ? 0 : value.asFloat();
    }
    MainTable.edit();
    MainTable.fieldByName("GERAR").setValue(total);
    MainTable.post();
}

void TF_PreEtiquetaProduto::cxDateEdit1PropertiesEditValueChanged() {
    if (modoPecas()) {
        // Pieces mode closes both lists with vAtualiza false. The Restore destructor sets it back
        // to true even if fecharListas throws.
        vAtualiza = false;
        struct Restore {
            bool& flag;
            ~Restore() { flag = true; }
        } restore{vAtualiza};
        fecharListas();
    }
    // Order mode reloads the orders for the new day.
    if (modoOrdem())
        reabrirOrdens();
}

void TF_PreEtiquetaProduto::Q_QtdePecasNewRecord() {
    // A new piece row starts with the current product, the chosen day and 0 pieces. Its labels
    // stay null, which is how concluirLinhaPecas recognises an untouched row.
    Q_QtdePecas.fieldByName("SEQUENCIAL_PRODUTO")
        .setValue(MainTable.fieldByName("SEQUENCIAL_PRODUTO").value());
    Q_QtdePecas.fieldByName("DATA_PROGRAMACAO").setValue(db::DateTime{dataProgramacao()});
    Q_QtdePecas.fieldByName("QUANTIDADE_PECAS").setValue(0.0);
}

// A piece row is saved once both its cells hold numbers of their ranges;
// until then it stays open for the next cell.
void TF_PreEtiquetaProduto::Q_QtdePecasBeforePost() {
    const db::Field& pecas = Q_QtdePecas.fieldByName("QUANTIDADE_PECAS");
    const db::Field& etiquetas = Q_QtdePecas.fieldByName("QUANTIDADE_ETIQUETAS");
    if (pecas.isNull() || etiquetas.isNull() || !kPecas.contem(pecas.asFloat()) ||
        !kEtiquetas.contem(etiquetas.asFloat()))
        throw db::Abort();
    // Every post, whether an insert or an edit, takes a new id from the sequence.
    Q_QtdePecas.fieldByName("ID_PRODUTO_PECAS")
        .setValue(host::obterProximoSequencial("VORNA_PCP.SQ_PRODUTO_PECAS"));
}

void TF_PreEtiquetaProduto::Q_QtdePecasAfterPost() {
    // Writes the cached change through Up_QtdePecas and clears the cache, then recounts GERAR.
    Q_QtdePecas.applyUpdates();
    Q_QtdePecas.commitUpdates();
    totalizarEtiquetas();
}

void TF_PreEtiquetaProduto::Q_QtdePecasAfterOpen() {
    // Delete stays enabled only while there is a product and at least one piece row.
    btnExcluir->setEnabled(MainTable.active() && !MainTable.isEmpty() && !Q_QtdePecas.isEmpty());
}

void TF_PreEtiquetaProduto::btnAdicionarClick() {
    btnExcluir->setEnabled(true);
    btnAdicionar->setEnabled(true);
    // Appends an empty row through the grid, which then goes through Q_QtdePecasNewRecord.
    grd_QtdePecas->anexarLinha();
}

void TF_PreEtiquetaProduto::btnExcluirClick() {
    const int answer =
        framework::messageDlg("Deseja excluir o registro?", framework::MessageType::Information,
                              framework::Yes | framework::No);
    if (answer == framework::mrYes)
        Q_QtdePecas.deleteRecord();
    // Both buttons are re-evaluated whether or not the deletion was confirmed.
    btnExcluir->setEnabled(Q_QtdePecas.active() && !Q_QtdePecas.isEmpty());
    btnAdicionar->setEnabled(MainTable.active() && !MainTable.isEmpty());
}

void TF_PreEtiquetaProduto::marcarTodos(int (*marca)(int atual)) {
    if (!MainTable.active())
        return;
    // Walks every row by its 1-based record number, editing and posting each one. For the invert
    // rule, 1 becomes 0 and any other value becomes 1.
    for (int row = 1; row <= MainTable.recordCount(); ++row) {
        MainTable.setRecNo(row);
        MainTable.edit();
        db::Field& sel = MainTable.fieldByName("SEL");
        sel.setValue(static_cast<double>(marca(static_cast<int>(sel.asFloat()))));
        MainTable.post();
    }
}

void TF_PreEtiquetaProduto::FormClose() {
    // After the base close, this screen's lists are closed and the owner's B_Localiza button is
    // clicked.
    TF_EntryGrid5::FormClose();
    fecharListas();
    owner_.B_Localiza->click();
}

void TF_PreEtiquetaProduto::B_PrintClick() {
    imprimeEtiquetas();
}

void TF_PreEtiquetaProduto::imprimeEtiquetas() {
    // Order matters: finish or drop the pending piece row, check the counts, confirm, and only
    // then zero the counts. Any abort before zerarContagens leaves the previous run's counts on
    // screen.
    concluirLinhaPecas();
    conferirQuantidades();
    if (!confirmarEnvioImpressora())
        return;
    zerarContagens();
    execucao_ = ExecucaoImpressao::iniciar(this);
    // The run is kept for the whole loop, and only rows with SEL == 1 are sent.
    const EnvioDaExecucao envio(execucao_);
    MainTable.first();
    while (!MainTable.eof()) {
        if (MainTable.fieldByName("SEL").asFloat() == 1)
            enviarImpressao();
        MainTable.next();
    }
}

// A cell still being typed into is saved first, as leaving it would. A piece
// row left half typed stops the run; an untouched new one is dropped.
void TF_PreEtiquetaProduto::concluirLinhaPecas() {
    // Taking the focus away closes any open cell editor, as leaving the cell would.
    if (QWidget* focused = focusWidget())
        focused->clearFocus();
    if (!Q_QtdePecas.active() || Q_QtdePecas.state() == db::Dataset::State::Browse)
        return;
    // The row counts as untouched while it still matches its preset: labels null and 0 pieces. A
    // row with 20 pieces but no labels gets the warning and stops the run.
    const bool intocada = Q_QtdePecas.fieldByName("QUANTIDADE_ETIQUETAS").isNull() &&
                          Q_QtdePecas.fieldByName("QUANTIDADE_PECAS").asFloat() == 0;
    if (intocada) {
        Q_QtdePecas.cancel();
        return;
    }
    framework::messageDlg(
        QString::fromUtf8("Complete a linha de peças (Peças e Etiquetas) ou tecle Esc para "
                          "desfazê-la!"),
        framework::MessageType::Warning, framework::Ok);
    throw db::Abort();
}

// Counts typed elsewhere or suggested for a large programme may lie beyond
// what a run takes; they stop it before anything is recorded.
void TF_PreEtiquetaProduto::conferirQuantidades() {
    // Pieces mode is skipped here because its GERAR is a sum; conferirPecas checks each piece row
    // instead. For example, a selected row asking for 12000 labels is refused before anything is
    // written.
    if (!MainTable.active() || modoPecas())
        return;
    const size_t sel = MainTable.fieldByName("SEL").index();
    const size_t gerar = MainTable.fieldByName("GERAR").index();
    const size_t codigo = MainTable.fieldByName("CODIGO_PRODUTO").index();
    for (int row = 0; row < MainTable.recordCount(); ++row) {
        const std::vector<db::Value>& values = MainTable.rowValues(static_cast<size_t>(row));
        if (values[sel].asFloat() == 1 && !kGerar.contem(values[gerar].asFloat()))
            recusarQuantidade(values[codigo], kGerar);
    }
}

// The product's piece rows come from the database, where other tools may
// have written them; one beyond the ranges stops the run before this product.
void TF_PreEtiquetaProduto::conferirPecas() {
    const size_t pecas = Q_QtdePecas.fieldByName("QUANTIDADE_PECAS").index();
    const size_t etiquetas = Q_QtdePecas.fieldByName("QUANTIDADE_ETIQUETAS").index();
    for (int row = 0; row < Q_QtdePecas.recordCount(); ++row) {
        const std::vector<db::Value>& values = Q_QtdePecas.rowValues(static_cast<size_t>(row));
        // A null value counts as 0, so null pieces fail the minimum of 1 while null labels pass.
        if (!kPecas.contem(values[pecas].isNull() ? 0 : values[pecas].asFloat()))
            recusarQuantidade(MainTable.fieldByName("CODIGO_PRODUTO").value(), kPecas);
        if (!kEtiquetas.contem(values[etiquetas].isNull() ? 0 : values[etiquetas].asFloat()))
            recusarQuantidade(MainTable.fieldByName("CODIGO_PRODUTO").value(), kEtiquetas);
    }
}

void TF_PreEtiquetaProduto::enviarImpressao() {
    // The layout comes from the owner's current line. If abrirLayoutAtivo refuses it, the run
    // stops.
    const double idLayout = owner_.linhaAtual("ID_LAYOUT_PRE_ETQ_PRODUTO");
    if (!abrirLayoutAtivo(Q_Layout, idLayout))
        throw db::Abort();
    if (modoPecas()) {
        conferirPecas();
        // Each piece row prints its own label count, and gerarEtiqueta takes its piece quantity
        // from the piece row that is current.
        for (Q_QtdePecas.first(); !Q_QtdePecas.eof(); Q_QtdePecas.next()) {
            const int etiquetas =
                static_cast<int>(Q_QtdePecas.fieldByName("QUANTIDADE_ETIQUETAS").asFloat());
            for (int n = 0; n < etiquetas; ++n)
                enviarEtiqueta(gerarEtiqueta());
        }
        return;
    }
    // The stored value is cut to an integer, so 3.7 prints 3 labels and a value of 0 or less
    // prints none.
    const int gerar = static_cast<int>(MainTable.fieldByName("GERAR").asFloat());
    for (int i = 1; i <= gerar; ++i)
        enviarEtiqueta(gerarEtiqueta());
}

// The product row counts the label as printed or failed once its printer
// has answered.
void TF_PreEtiquetaProduto::enviarEtiqueta(const labels::JournalEntry& registro) {
    labels::TEtiqueta etq = registro.etiqueta({});
    // The row index and product sequence are captured now, because the printer answers later,
    // after the cursor has moved on. contarDesfecho checks that the sequence still matches.
    const auto linha = static_cast<size_t>(MainTable.recNo() - 1);
    const double sequencialProduto = MainTable.fieldByName("SEQUENCIAL_PRODUTO").asFloat();
    etq.aoConcluirImpressao = execucao_->registrar([=, this](labels::PrintState situacao) {
        contarDesfecho(linha, sequencialProduto, situacao);
    });
    labels::TGeraEtiquetaTesteira::CriarEtq(etq, false);
    keepWindowPainted();
}

// Each run counts its own labels, as the run before it did.
void TF_PreEtiquetaProduto::zerarContagens() {
    if (!MainTable.active())
        return;
    const size_t sel = MainTable.fieldByName("SEL").index();
    // Only selected rows are reset, and their values are written directly without edit and post.
    // The model is then told that every row changed, so the view repaints.
    for (const char* coluna : {"IMPRESSAS", "FALHAS"}) {
        const size_t indice = MainTable.fieldByName(coluna).index();
        for (size_t linha = 0; linha < static_cast<size_t>(MainTable.recordCount()); ++linha) {
            if (MainTable.rowValues(linha)[sel].asFloat() == 1)
                MainTable.setRowValue(linha, indice, db::Value(0.0));
        }
    }
    for (int linha = 0; linha < MainTable.recordCount(); ++linha)
        cxGrid1DBTableView1->rowChanged(linha);
}

void TF_PreEtiquetaProduto::contarDesfecho(size_t linha, double sequencialProduto,
                                           labels::PrintState situacao) {
    // Answers are dropped once the list is closed or shorter, or when the row now holds another
    // product. For example, if row 4 was sent for product 77 but a refresh put product 81 there,
    // the answer is ignored.
    if (!MainTable.active() || linha >= static_cast<size_t>(MainTable.recordCount()))
        return;
    const size_t sequencial = MainTable.fieldByName("SEQUENCIAL_PRODUTO").index();
    if (MainTable.rowValues(linha)[sequencial].asFloat() != sequencialProduto)
        return;
    const bool impressa = labels::impressa(situacao);
    // labels::impressa decides whether the answer adds to IMPRESSOS or to FALHAS, and only that
    // cell is repainted.
    const size_t coluna = MainTable.fieldByName(impressa ? "IMPRESSAS" : "FALHAS").index();
    MainTable.setRowValue(linha, coluna,
                          db::Value(MainTable.rowValues(linha)[coluna].asFloat() + 1));
    cxGrid1DBTableView1->cellChanged(static_cast<int>(linha), impressa ? IMPRESSOS : FALHAS);
}

// A long run keeps the window painted and the workers' hand-overs served a
// few times a second; painting after every pre-label would cost more than
// the label itself. The operator's input waits for the end of the run.
void TF_PreEtiquetaProduto::keepWindowPainted() {
    constexpr qint64 kPaintIntervalMs = 50;
    // Repaints at most once every 50 ms; the timer is invalid before the first call, so the first
    // label always repaints. For example, 1000 labels over 1 second cause about 20 repaints.
    if (sinceLastPaint_.isValid() && sinceLastPaint_.elapsed() < kPaintIntervalMs)
        return;
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    sinceLastPaint_.start();
}

labels::JournalEntry TF_PreEtiquetaProduto::gerarEtiqueta() {
    const double seq = host::obterProximoSequencial("vorna_pcp.sq_pre_etiqueta");
    db::Value idAlfa = db::Value::null();
    // The alphanumeric id is built from seq only when the line asks for it. An empty result gives
    // an empty string rather than null.
    if (owner_.linhaAtual("PRE_ETIQUETA_IDALFANUMERICO") == 1) {
        db::Query alfa("Data_Base");
        alfa.sql().add(
            " select vorna_pcp.sequence_alphanumerico(:p_sequencia,7) sequencia from dual ");
        alfa.paramByName("p_sequencia").setAsFloat(seq);
        alfa.open();
        idAlfa = alfa.isEmpty() ? db::Value(std::string())
                                : db::Value(alfa.fieldByName("SEQUENCIA").asString());
    }
    const bool pecas = modoPecas();
    // The piece quantity exists only in pieces mode and the order id only in order mode; otherwise
    // both are null.
    const db::Value quantidade =
        pecas ? db::Value(Q_QtdePecas.fieldByName("QUANTIDADE_PECAS").asFloat())
              : db::Value::null();
    const db::Value ordem = modoOrdem() ? db::Value(ordemEscolhida()) : db::Value::null();

    labels::JournalEntry registro;
    registro.id = host::obterProximoSequencial("vorna_pcp.sq_impressao_etiqueta");
    registro.idPreEtiqueta = db::Value(seq);
    // The box number is the pre-label sequence written as text.
    registro.numeroCaixa = db::floatToStr(seq);
    registro.porta = owner_.portaImpressora().toStdString();
    registro.idLayout = Q_Layout.fieldByName("ID_LAYOUT_EXP").asFloat();
    registro.idIdioma = db::Value(Q_Layout.fieldByName("ID_IDIOMA").asFloat());
    registro.codigoEmpresa = empresaDaLinhaAtual(owner_);
    registro.quantidadePecas = quantidade;
    registro.idTabelaPcp = ordem;

    // The pre-label and its queued print are one transaction: a pre-label
    // never exists without the journal row that tells whether it printed.
    db::Command insert("Data_Base");
    // The pre-label insert is followed by the journal's queue insert lines, closed with ";" and
    // "end;" into one block. The database fills in user and sysdate.
    insert.sql().assign({
        "begin",
        "insert into vorna_pcp.pre_etiqueta",
        "  (id_pre_etiqueta, usuario_criacao, data_criacao, sequencial_produto,",
        "   id_familia_rendimento, id_linha_producao, pecas, quantidade_pecas, id_alfa,",
        "   id_tabela_pcp)",
        "values",
        "  (:seq, user, sysdate, :sequencial_produto, :id_familia_rendimento,",
        "   :id_linha_producao, :pecas, :quantidade_pecas, :id_alfa, :id_tabela_pcp);",
    });
    for (const std::string& line : labels::PrintJournal::insercaoFila())
        insert.sql().add(line);
    insert.sql().add(";");
    insert.sql().add("end;");
    insert.paramByName("seq").setAsFloat(seq);
    insert.paramByName("sequencial_produto")
        .setAsFloat(MainTable.fieldByName("SEQUENCIAL_PRODUTO").asFloat());
    insert.paramByName("id_familia_rendimento")
        .setAsFloat(MainTable.fieldByName("ID_FAMILIA").asFloat());
    insert.paramByName("id_linha_producao").setAsFloat(idLinhaProducaoPreEtiqueta);
    // pecas and quantidade_pecas both receive the same quantity, or null outside pieces mode.
    setFloatOrNull(insert.paramByName("pecas"), quantidade);
    setFloatOrNull(insert.paramByName("quantidade_pecas"), quantidade);
    // The type is set to String, so a null id binds as text.
    insert.paramByName("id_alfa").setType(db::FieldType::String);
    insert.paramByName("id_alfa").setValue(idAlfa);
    setFloatOrNull(insert.paramByName("id_tabela_pcp"), ordem);
    // The queue parameters are filled from the entry and the terminal name before the whole block
    // runs in a single execute.
    labels::PrintJournal::atribuirFila(insert.params(), registro, host::obterNomeTerminal());
    insert.execute();
    return registro;
}

}  // namespace screens
