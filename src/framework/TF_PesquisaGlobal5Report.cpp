#include "framework/TF_PesquisaGlobal5Report.h"

#include <QAction>
#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "db/Exceptions.h"
#include "framework/CellColourDelegate.h"
#include "framework/CheckBoxDelegate.h"
#include "framework/ClauseMarkers.h"
#include "framework/DatasetTableModel.h"
#include "framework/HandlerGuard.h"
#include "framework/MessageBoxService.h"
#include "framework/PainelPesquisa.h"
#include "framework/SearchCondition.h"
#include "framework/SearchGrid.h"
#include "framework/SearchTexts.h"
#include "framework/SearchToolbar.h"
#include "framework/TF_PesquisaGlobal5.h"
#include "framework/WaitCursor.h"

namespace framework {

namespace {

const QColor kSelectedRow(10, 36, 106);

std::string upper(const std::string& text) {
    return QString::fromStdString(text).toUpper().toStdString();
}

bool isTicked(const db::Value& value) {
    return !value.isEmpty() && value.asString() == "1";
}

std::vector<GridColumn> gridColumns() {
    std::vector<GridColumn> columns(TF_PesquisaGlobal5Report::grdAtivo + 1);
    columns[TF_PesquisaGlobal5Report::grdColunSelecionado].width = 41;
    return columns;
}

}  // namespace

TF_PesquisaGlobal5Report::TF_PesquisaGlobal5Report(QWidget* parent) : QDialog(parent) {
    setObjectName("TF_PesquisaGlobal5Report");
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setFont(QFont("MS Sans Serif", 8));
    resize(526, 380);
    Query.cachedUpdates = true;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    buildToolbar();
    Panel_Pesquisa = new PainelPesquisa(TF_PesquisaGlobal5::operadores(), this);
    layout->addWidget(Panel_Pesquisa);
    buildActivePanel();
    buildGrid();
    buildTickButtons();
    buildActions();
    connect(Panel_Pesquisa->Edit_Pesquisa, &QLineEdit::textChanged, this,
            [this](const QString& text) { B_Localizar->setEnabled(!text.isEmpty()); });
    connect(Panel_Pesquisa, &PainelPesquisa::enterNaPesquisa, this, [this] {
        Grid->setFocus();
        pesquisarNoDialogo();
    });
    retranslate();
    limparParametros();
}

TF_PesquisaGlobal5Report::~TF_PesquisaGlobal5Report() = default;

void TF_PesquisaGlobal5Report::buildToolbar() {
    QWidget* strip = searchToolbarStrip(this);
    B_OK = flatSearchButton(strip, "B_OK");
    B_Cancela = flatSearchButton(strip, "B_Cancela");
    B_Localizar = flatSearchButton(strip, "B_Localizar");
    B_Localizar->setEnabled(false);
    for (QToolButton* button : {B_OK, B_Cancela, B_Localizar})
        searchToolbarRow(strip)->addWidget(button);
    searchToolbarRow(strip)->addStretch();
    layout()->addWidget(strip);
    connect(B_OK, &QToolButton::clicked, this, &QDialog::accept);
    connect(B_Cancela, &QToolButton::clicked, this, &QDialog::reject);
    connect(B_Localizar, &QToolButton::clicked, this,
            &TF_PesquisaGlobal5Report::pesquisarNoDialogo);
}

void TF_PesquisaGlobal5Report::buildActivePanel() {
    pnlAtivo = new QWidget(this);
    pnlAtivo->setObjectName("pnlAtivo");
    auto* row = new QHBoxLayout(pnlAtivo);
    row->setContentsMargins(6, 0, 6, 4);
    chkAtivos = new QCheckBox(pnlAtivo);
    chkAtivos->setObjectName("chkAtivos");
    chkAtivos->setChecked(true);
    chkInativos = new QCheckBox(pnlAtivo);
    chkInativos->setObjectName("chkInativos");
    row->addWidget(chkAtivos);
    row->addWidget(chkInativos);
    row->addStretch();
    layout()->addWidget(pnlAtivo);
    for (QCheckBox* box : {chkAtivos, chkInativos})
        connect(box, &QCheckBox::clicked, this, &TF_PesquisaGlobal5Report::pesquisarNoDialogo);
}

void TF_PesquisaGlobal5Report::buildGrid() {
    model_ = new DatasetTableModel(Query, gridColumns(), this);
    model_->setCellEditable([](int, int column) { return column == grdColunSelecionado; });
    Grid = new QTableView(this);
    Grid->setObjectName("Grid");
    Grid->setModel(model_);
    prepareSearchGrid(*Grid);
    model_->setReadOnly(false);
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->setColumnHidden(grdAtivo, true);
    QPalette palette = Grid->palette();
    palette.setColor(QPalette::Highlight, kSelectedRow);
    palette.setColor(QPalette::HighlightedText, Qt::white);
    Grid->setPalette(palette);
    Grid->setItemDelegate(new CellColourDelegate(
        [this](const QModelIndex& index) {
            const bool inactive = pnlAtivo->isVisibleTo(this) &&
                                  model_->index(index.row(), grdAtivo).data().toString() != "1";
            return CellColourDelegate::Colours{std::nullopt,
                                               QColor(inactive ? Qt::red : Qt::black)};
        },
        this));
    Grid->setItemDelegateForColumn(grdColunSelecionado, new CheckBoxDelegate("1", "0", this));
    model_->linkView(*Grid);
    layout()->addWidget(Grid);
    // A double click chooses the row; in multi-selection mode it ticks it too.
    connect(Grid, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        runGuarded([this, &index] {
            if (parametrosPesquisa.utilizaMultiplasSelecao && index.column() != grdColunSelecionado)
                model_->setData(model_->index(index.row(), grdColunSelecionado), "1", Qt::EditRole);
            accept();
        });
    });
    connect(model_, &QAbstractItemModel::modelReset, this, [this] {
        Grid->setColumnHidden(grdAtivo, true);
        Grid->setColumnWidth(grdColunSelecionado, 41);
    });
}

void TF_PesquisaGlobal5Report::buildTickButtons() {
    pnlMultiplasSelecao = new QWidget(this);
    pnlMultiplasSelecao->setObjectName("pnlMultiplasSelecao");
    auto* row = new QHBoxLayout(pnlMultiplasSelecao);
    row->setContentsMargins(6, 2, 6, 2);
    const auto tickButton = [this, row](const char* name, QStyle::StandardPixmap picture) {
        auto* button = new QToolButton(pnlMultiplasSelecao);
        button->setObjectName(name);
        button->setAutoRaise(true);
        button->setIcon(style()->standardIcon(picture));
        row->addWidget(button);
        return button;
    };
    b_SelecionarTodos = tickButton("b_SelecionarTodos", QStyle::SP_DialogApplyButton);
    b_DesmarcarTodos = tickButton("b_DesmarcarTodos", QStyle::SP_DialogDiscardButton);
    b_InverterSelecao = tickButton("b_InverterSelecao", QStyle::SP_BrowserReload);
    row->addStretch();
    layout()->addWidget(pnlMultiplasSelecao);
    connect(b_SelecionarTodos, &QToolButton::clicked, this,
            [this] { runGuarded([this] { marcarTodos([](bool) { return true; }); }); });
    connect(b_DesmarcarTodos, &QToolButton::clicked, this,
            [this] { runGuarded([this] { marcarTodos([](bool) { return false; }); }); });
    connect(b_InverterSelecao, &QToolButton::clicked, this,
            [this] { runGuarded([this] { marcarTodos([](bool ticked) { return !ticked; }); }); });
}

// Enter confirms from the grid only: in the search box it runs the search.
void TF_PesquisaGlobal5Report::buildActions() {
    OK1 = new QAction(this);
    OK1->setObjectName("OK1");
    OK1->setShortcut(QKeySequence(Qt::Key_Return));
    OK1->setShortcutContext(Qt::WidgetShortcut);
    Grid->addAction(OK1);
    connect(OK1, &QAction::triggered, this, &QDialog::accept);
    Cancela1 = new QAction(this);
    Cancela1->setObjectName("Cancela1");
    Cancela1->setShortcut(QKeySequence(Qt::Key_Escape));
    connect(Cancela1, &QAction::triggered, this, &QDialog::reject);
    Localizar1 = new QAction(this);
    Localizar1->setObjectName("Localizar1");
    Localizar1->setShortcut(QKeySequence(Qt::Key_F3));
    connect(Localizar1, &QAction::triggered, this, &TF_PesquisaGlobal5Report::pesquisarNoDialogo);
    addActions({OK1, Cancela1, Localizar1});
    setContextMenuPolicy(Qt::ActionsContextMenu);
}

void TF_PesquisaGlobal5Report::retranslate() {
    setWindowTitle(textoPesquisa(QT_TRANSLATE_NOOP("Pesquisa", "Pesquisa ")));
    B_OK->setText(textoPesquisa(QT_TRANSLATE_NOOP("Pesquisa", "&OK")));
    B_Cancela->setText(textoPesquisa(QT_TRANSLATE_NOOP("Pesquisa", "&Cancela")));
    B_Localizar->setText(textoPesquisa(QT_TRANSLATE_NOOP("Pesquisa", "&Localizar")));
    B_Localizar->setToolTip(textoPesquisa(QT_TRANSLATE_NOOP("Pesquisa", "Localiza um registro")));
    OK1->setText(textoPesquisa(QT_TRANSLATE_NOOP("Pesquisa", "OK")));
    Cancela1->setText(textoPesquisa(QT_TRANSLATE_NOOP("Pesquisa", "Cancela")));
    Localizar1->setText(B_Localizar->text());
    chkAtivos->setText(textoPesquisa(QT_TRANSLATE_NOOP("Pesquisa", "Ativos")));
    chkInativos->setText(textoPesquisa(QT_TRANSLATE_NOOP("Pesquisa", "Inativos")));
    b_SelecionarTodos->setToolTip(textoPesquisa(QT_TRANSLATE_NOOP("Pesquisa", "Selecionar Todos")));
    b_DesmarcarTodos->setToolTip(textoPesquisa(QT_TRANSLATE_NOOP("Pesquisa", "Desmarcar Todos")));
    b_InverterSelecao->setToolTip(textoPesquisa(QT_TRANSLATE_NOOP("Pesquisa", "Inverter Seleção")));
}

void TF_PesquisaGlobal5Report::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QDialog::changeEvent(event);
}

void TF_PesquisaGlobal5Report::limparParametros() {
    parametrosPesquisa = TParametrosPesquisa();
}

void TF_PesquisaGlobal5Report::montarConsulta() {
    Query.close();
    Query.sql().assign({"SELECT T.*  FROM (", parametrosPesquisa.Sql, ") T ",
                        std::string(kWhereMarker), std::string(kOrderByMarker)});
    Query.open();
}

std::optional<std::vector<std::string>> TF_PesquisaGlobal5Report::Open() {
    struct AfterUse {
        TF_PesquisaGlobal5Report& dialog;
        ~AfterUse() {
            dialog.Query.close();
            dialog.limparParametros();
        }
    } afterUse{*this};
    try {
        const bool multipla = parametrosPesquisa.utilizaMultiplasSelecao;
        pnlMultiplasSelecao->setVisible(multipla);
        Grid->setColumnHidden(grdColunSelecionado, !multipla);
        if (parametrosPesquisa.nomeCampoAtivo.empty() &&
            upper(parametrosPesquisa.Sql).find("ATIVO") != std::string::npos)
            parametrosPesquisa.nomeCampoAtivo = "ATIVO";
        const bool filtraAtivo = !parametrosPesquisa.nomeCampoAtivo.empty();
        pnlAtivo->setVisible(filtraAtivo);
        chkAtivos->setVisible(!parametrosPesquisa.EscondeCheckAtivoInativo);
        chkInativos->setVisible(!parametrosPesquisa.EscondeCheckAtivoInativo);
        montarConsulta();
        prepararColunas();
        chkInativos->setChecked(false);
        chkAtivos->setChecked(true);
        const bool umaLinha = Pesquisar();
        if (!umaLinha && exec() != QDialog::Accepted)
            return std::nullopt;
        return resultado();
    } catch (const db::Abort&) {
        return std::nullopt;
    } catch (const std::exception& error) {
        reportError(error);
        return std::nullopt;
    }
}

// Fields bind to the grid by position: the selection field to the tick
// column in multi-selection mode, the data fields to the nine data columns.
void TF_PesquisaGlobal5Report::prepararColunas() {
    const bool multipla = parametrosPesquisa.utilizaMultiplasSelecao;
    const std::string ativo = upper(parametrosPesquisa.nomeCampoAtivo);
    for (int i = 0; i <= grdAtivo; ++i) {
        model_->column(i).fieldName.clear();
        model_->column(i).caption.clear();
    }
    if (!ativo.empty())
        model_->column(grdAtivo).fieldName = parametrosPesquisa.nomeCampoAtivo;
    std::vector<std::string> campos;
    for (size_t i = 0; i < Query.fieldCount(); ++i) {
        const std::string& name = Query.field(i).name();
        const int column = static_cast<int>(i) + (multipla ? 0 : 1);
        if (upper(name) != ativo)
            campos.push_back(name);
        if (column > grdAtivo)
            continue;
        model_->column(column).fieldName = name;
        model_->column(column).caption = QString::fromStdString(name);
    }
    if (multipla)
        model_->column(grdColunSelecionado).caption.clear();
    model_->refresh();
    for (int column = 1; column <= kDataColumns; ++column)
        Grid->setColumnHidden(column, model_->column(column).fieldName.empty());
    Grid->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    if (campos.size() > 3) {
        Grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
        Grid->resizeColumnsToContents();
    } else {
        Grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
        Grid->horizontalHeader()->setSectionResizeMode(grdColunSelecionado, QHeaderView::Fixed);
    }
    Grid->setColumnWidth(grdColunSelecionado, 41);
    Panel_Pesquisa->setCampos(campos);
    if (multipla)
        Panel_Pesquisa->removerCampo("SEL");
    Panel_Pesquisa->selecionarCampo(parametrosPesquisa.DefaultField);
    Panel_Pesquisa->selecionarOperador(parametrosPesquisa.DefaultOperator);
}

void TF_PesquisaGlobal5Report::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    Panel_Pesquisa->Edit_Pesquisa->setFocus();
    Panel_Pesquisa->Edit_Pesquisa->selectAll();
}

void TF_PesquisaGlobal5Report::pesquisarNoDialogo() {
    runGuarded([this] {
        if (Pesquisar())
            accept();
    });
}

bool TF_PesquisaGlobal5Report::Pesquisar() {
    if (pnlAtivo->isVisibleTo(this) && !chkAtivos->isChecked() && !chkInativos->isChecked()) {
        messageDlg(textoPesquisa(QT_TRANSLATE_NOOP(
                       "Pesquisa", "Informe uma das situações, \"Ativo\" ou \"Inativo\" !")),
                   MessageType::Information, Button::Ok);
        return false;
    }
    WaitCursor wait;
    montarConsulta();
    std::vector<std::string> lines = Query.sql().lines();
    replaceSearchCondition(lines, Panel_Pesquisa->condicao());
    if (pnlAtivo->isVisibleTo(this)) {
        const std::string& ativo = parametrosPesquisa.nomeCampoAtivo;
        if (chkAtivos->isChecked() && !chkInativos->isChecked())
            lines.push_back(" AND " + ativo + " = 1 ");
        else if (chkInativos->isChecked() && !chkAtivos->isChecked())
            lines.push_back(" AND " + ativo + " = 0 ");
        else
            lines.emplace_back();
    }
    Query.close();
    Query.sql().assign(std::move(lines));
    Query.open();
    if (Query.isEmpty())
        return false;
    Query.first();
    return Query.recordCount() == 1;
}

void TF_PesquisaGlobal5Report::marcarTodos(const std::function<bool(bool)>& marca) {
    if (Query.isEmpty())
        return;
    const int current = Query.recNo();
    db::Field& sel = Query.fieldByName("SEL");
    for (Query.first(); !Query.eof(); Query.next()) {
        Query.edit();
        sel.setAsString(marca(isTicked(sel.value())) ? "1" : "0");
        Query.post();
    }
    Query.setRecNo(current);
}

std::vector<std::string> TF_PesquisaGlobal5Report::resultado() {
    std::vector<std::string> list;
    const auto text = [](const db::Field& field) {
        return field.isNull() ? std::string() : field.asString();
    };
    if (parametrosPesquisa.utilizaMultiplasSelecao && Query.recordCount() != 1) {
        db::Field& sel = Query.fieldByName("SEL");
        const auto& returned = Query.field(static_cast<size_t>(parametrosPesquisa.ResultField));
        for (Query.first(); !Query.eof(); Query.next()) {
            if (isTicked(sel.value()))
                list.push_back(text(returned));
        }
        return list;
    }
    for (const db::Field& field : Query.fields())
        list.push_back(text(field));
    return list;
}

}  // namespace framework
