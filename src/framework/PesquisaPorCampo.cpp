#include "framework/PesquisaPorCampo.h"

#include <QAction>
#include <QEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include "framework/ClauseMarkers.h"
#include "framework/DBGrid.h"
#include "framework/HandlerGuard.h"
#include "framework/PainelPesquisa.h"
#include "framework/QuotedIdentifier.h"
#include "framework/SearchCondition.h"
#include "framework/SearchGrid.h"
#include "framework/SearchTexts.h"
#include "framework/SearchToolbar.h"
#include "framework/WaitCursor.h"

namespace framework {

PesquisaPorCampo::PesquisaPorCampo(const Formato& formato, QWidget* parent)
    : QDialog(parent), localizarNaBarra_(formato.localizarNaBarra) {
    setObjectName(formato.nome);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setFont(QFont("MS Sans Serif", 8));
    resize(formato.tamanho);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    QWidget* strip = searchToolbarStrip(this);
    B_OK = flatSearchButton(strip, "B_OK");
    B_Cancela = flatSearchButton(strip, "B_Cancela");
    searchToolbarRow(strip)->addWidget(B_OK);
    searchToolbarRow(strip)->addWidget(B_Cancela);
    layout->addWidget(strip);

    Panel_Pesquisa = new PainelPesquisa(formato.operadores, this);
    layout->addWidget(Panel_Pesquisa);
    if (localizarNaBarra_) {
        B_Pesquisa = flatSearchButton(strip, "B_Localizar");
        B_Pesquisa->setEnabled(false);
        searchToolbarRow(strip)->addWidget(B_Pesquisa);
        connect(Panel_Pesquisa->Edit_Pesquisa, &QLineEdit::textChanged, this,
                [this](const QString& text) { B_Pesquisa->setEnabled(!text.isEmpty()); });
    } else {
        B_Pesquisa = flatSearchButton(Panel_Pesquisa, "B_Pesquisar");
        Panel_Pesquisa->grade()->addWidget(B_Pesquisa, 1, 3);
    }
    searchToolbarRow(strip)->addStretch();

    DBGrid1 = new DBGrid(Query, {}, this);
    DBGrid1->setObjectName("DBGrid1");
    prepareSearchGrid(*DBGrid1);
    layout->addWidget(DBGrid1, 1);

    buildActions();
    connect(B_OK, &QToolButton::clicked, this, &QDialog::accept);
    connect(B_Cancela, &QToolButton::clicked, this, &QDialog::reject);
    connect(B_Pesquisa, &QToolButton::clicked, this,
            [this] { runGuarded([this] { Pesquisar(); }); });
    connect(Panel_Pesquisa, &PainelPesquisa::enterNaPesquisa, this, [this] {
        runGuarded([this] {
            DBGrid1->setFocus();
            Pesquisar();
        });
    });
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, &QDialog::accept);
    connect(DBGrid1, &DBGrid::titleClicked, this,
            [this](int column) { runGuarded([this, column] { ordenarPorTitulo(column); }); });
    retranslate();
}

PesquisaPorCampo::~PesquisaPorCampo() = default;

// Enter confirms from the grid only: in the search box it runs the search.
void PesquisaPorCampo::buildActions() {
    OK1 = new QAction(this);
    OK1->setObjectName("OK1");
    OK1->setShortcut(QKeySequence(Qt::Key_Return));
    OK1->setShortcutContext(Qt::WidgetShortcut);
    DBGrid1->addAction(OK1);
    connect(OK1, &QAction::triggered, this, &QDialog::accept);
    Cancela1 = new QAction(this);
    Cancela1->setObjectName("Cancela1");
    Cancela1->setShortcut(QKeySequence(Qt::Key_Escape));
    addAction(Cancela1);
    connect(Cancela1, &QAction::triggered, this, &QDialog::reject);
    Pesquisa1 = new QAction(this);
    Pesquisa1->setObjectName(localizarNaBarra_ ? "Localizar1" : "Pesquisar1");
    Pesquisa1->setShortcut(QKeySequence(Qt::Key_F3));
    addAction(Pesquisa1);
    connect(Pesquisa1, &QAction::triggered, this, [this] { runGuarded([this] { Pesquisar(); }); });
    setContextMenuPolicy(Qt::ActionsContextMenu);
    addAction(OK1);
}

void PesquisaPorCampo::retranslate() {
    setWindowTitle(textoPesquisa(QT_TRANSLATE_NOOP("Pesquisa", "Pesquisa ")));
    B_OK->setText(textoPesquisa(QT_TRANSLATE_NOOP("Pesquisa", "&OK")));
    B_Cancela->setText(textoPesquisa(QT_TRANSLATE_NOOP("Pesquisa", "&Cancela")));
    OK1->setText(textoPesquisa(QT_TRANSLATE_NOOP("Pesquisa", "OK")));
    Cancela1->setText(textoPesquisa(QT_TRANSLATE_NOOP("Pesquisa", "Cancela")));
    if (localizarNaBarra_) {
        B_Pesquisa->setText(textoPesquisa(QT_TRANSLATE_NOOP("Pesquisa", "&Localizar")));
        B_Pesquisa->setToolTip(
            textoPesquisa(QT_TRANSLATE_NOOP("Pesquisa", "Localiza um registro")));
        Pesquisa1->setText(B_Pesquisa->text());
    } else {
        B_Pesquisa->setText(textoPesquisa(QT_TRANSLATE_NOOP("Pesquisa", "&Pesquisar")));
        Pesquisa1->setText(B_Pesquisa->text());
    }
}

void PesquisaPorCampo::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QDialog::changeEvent(event);
}

db::Value PesquisaPorCampo::abrir(std::vector<std::string> statement, int resultField,
                                  int defaultField, int defaultOperator, pgStyle style) {
    ResultField = resultField;
    struct CloseOnReturn {
        db::Query& query;
        ~CloseOnReturn() { query.close(); }
    } closeOnReturn{Query};
    Query.close();
    Query.sql().assign(std::move(statement));
    Query.open();
    const bool search = style == pgStyle::pgWordSearch;
    Panel_Pesquisa->setVisible(search);
    B_Pesquisa->setVisible(search);
    Pesquisa1->setEnabled(search);
    if (search) {
        std::vector<std::string> names;
        for (const db::Field& field : Query.fields())
            names.push_back(field.name());
        Panel_Pesquisa->setCampos(names);
        Panel_Pesquisa->selecionarCampo(defaultField);
        Panel_Pesquisa->selecionarOperador(defaultOperator);
    }
    prepararEstilo(style);
    if (exec() != QDialog::Accepted || Query.isEmpty())
        return db::Value::null();
    return Query.field(static_cast<size_t>(ResultField - 1)).value();
}

void PesquisaPorCampo::Pesquisar() {
    WaitCursor wait;
    std::vector<std::string> lines = Query.sql().lines();
    replaceSearchCondition(lines, Panel_Pesquisa->condicao());
    Query.close();
    Query.sql().assign(std::move(lines));
    Query.open();
    depoisDaPesquisa();
}

void PesquisaPorCampo::ordenarPorTitulo(int column) {
    WaitCursor wait;
    const std::string fieldName = DBGrid1->columns().column(column).fieldName;
    std::vector<std::string> lines = Query.sql().lines();
    if (const auto orderBy = lastMarkerLine(lines, kOrderByMarker))
        lines.resize(*orderBy);
    lines.emplace_back(kOrderByMarker);
    lines.push_back("ORDER BY " + quotedIdentifier(fieldName));
    Query.close();
    Query.sql().assign(std::move(lines));
    Query.open();
}

}  // namespace framework
