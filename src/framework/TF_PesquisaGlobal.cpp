#include "framework/TF_PesquisaGlobal.h"

#include <QAction>
#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "db/Exceptions.h"
#include "framework/DBGrid.h"
#include "framework/HandlerGuard.h"
#include "framework/MessageBoxService.h"
#include "framework/QuotedIdentifier.h"
#include "framework/SearchGrid.h"
#include "framework/SearchTexts.h"
#include "framework/SearchToolbar.h"
#include "framework/WaitCursor.h"
#include "host/TextConversions.h"

namespace framework {

namespace {

std::string lowerCase(const std::string& text) {
    std::string lower = text;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

// The text less its final line break.
std::string withoutFinalBreak(std::string text) {
    if (text.size() >= 2 && text.compare(text.size() - 2, 2, "\r\n") == 0)
        text.resize(text.size() - 2);
    return text;
}

// The statement cut at its first "where" and its first "order by".
struct StatementParts {
    std::string head;
    std::string condition;
    std::string ordering;
};

// The keyword and the one character after it belong to neither part.
StatementParts splitStatement(const std::string& text) {
    const std::string lower = lowerCase(text);
    const size_t where = lower.find("where");
    const size_t orderBy = lower.find("order by");
    const std::string body = withoutFinalBreak(text);
    const auto from = [&body](size_t begin, size_t end) {
        return begin >= end || begin >= body.size() ? std::string()
                                                    : body.substr(begin, end - begin);
    };
    StatementParts parts;
    const size_t headEnd = std::min({where, orderBy, body.size()});
    parts.head = body.substr(0, headEnd);
    if (where != std::string::npos)
        parts.condition = from(where + 6, std::min(orderBy, body.size()));
    if (orderBy != std::string::npos)
        parts.ordering = from(orderBy + 9, body.size());
    return parts;
}

}  // namespace

TF_PesquisaGlobal::TF_PesquisaGlobal(QWidget* parent) : QDialog(parent) {
    setObjectName("TF_PesquisaGlobal");
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setFont(QFont("MS Sans Serif", 8));
    resize(426, 336);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    QWidget* strip = searchToolbarStrip(this);
    B_OK = flatSearchButton(strip, "B_OK");
    B_Cancela = flatSearchButton(strip, "B_Cancela");
    searchToolbarRow(strip)->addWidget(B_OK);
    searchToolbarRow(strip)->addWidget(B_Cancela);
    searchToolbarRow(strip)->addStretch();
    layout->addWidget(strip);
    buildSearchPanel();
    DBGrid1 = new DBGrid(Query, {}, this);
    DBGrid1->setObjectName("DBGrid1");
    prepareSearchGrid(*DBGrid1);
    layout->addWidget(DBGrid1, 1);
    buildActions();

    connect(B_OK, &QToolButton::clicked, this, &QDialog::accept);
    connect(B_Cancela, &QToolButton::clicked, this, &QDialog::reject);
    connect(B_Pesquisar, &QToolButton::clicked, this,
            [this] { runGuarded([this] { Pesquisar(); }); });
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, &QDialog::accept);
    connect(DBGrid1, &DBGrid::titleClicked, this,
            [this](int column) { runGuarded([this, column] { ordenarPorTitulo(column); }); });
    retranslate();
}

TF_PesquisaGlobal::~TF_PesquisaGlobal() = default;

void TF_PesquisaGlobal::buildSearchPanel() {
    Panel_Pesquisa = new QWidget(this);
    Panel_Pesquisa->setObjectName("Panel_Pesquisa");
    auto* rows = new QVBoxLayout(Panel_Pesquisa);
    rows->setContentsMargins(6, 4, 6, 4);
    auto* entry = new QHBoxLayout();
    Edit_Pesquisa = new QLineEdit(Panel_Pesquisa);
    Edit_Pesquisa->setObjectName("Edit_Pesquisa");
    B_Pesquisar = flatSearchButton(Panel_Pesquisa, "B_Pesquisar");
    entry->addWidget(Edit_Pesquisa, 1);
    entry->addWidget(B_Pesquisar);
    rows->addLayout(entry);
    auto* modes = new QHBoxLayout();
    QFont italic("Times New Roman", 9);
    italic.setItalic(true);
    RB_Conteudo = new QRadioButton(Panel_Pesquisa);
    RB_Conteudo->setObjectName("RB_Conteudo");
    RB_Conteudo->setChecked(true);
    RB_Iniciado = new QRadioButton(Panel_Pesquisa);
    RB_Iniciado->setObjectName("RB_Iniciado");
    RB_Finalizado = new QRadioButton(Panel_Pesquisa);
    RB_Finalizado->setObjectName("RB_Finalizado");
    for (QRadioButton* mode : {RB_Conteudo, RB_Iniciado, RB_Finalizado}) {
        mode->setFont(italic);
        modes->addWidget(mode);
    }
    modes->addStretch();
    rows->addLayout(modes);
    layout()->addWidget(Panel_Pesquisa);
    // "&Localizar": Enter in the search panel searches and goes to the grid.
    connect(Edit_Pesquisa, &QLineEdit::returnPressed, this, [this] {
        runGuarded([this] {
            DBGrid1->setFocus();
            Pesquisar();
        });
    });
}

// Enter confirms from the grid only: in the search box it runs the search.
void TF_PesquisaGlobal::buildActions() {
    OK1 = new QAction(this);
    OK1->setObjectName("OK1");
    OK1->setShortcut(QKeySequence(Qt::Key_Return));
    OK1->setShortcutContext(Qt::WidgetShortcut);
    DBGrid1->addAction(OK1);
    connect(OK1, &QAction::triggered, this, &QDialog::accept);
    Cancela1 = new QAction(this);
    Cancela1->setObjectName("Cancela1");
    Cancela1->setShortcut(QKeySequence(Qt::Key_Escape));
    connect(Cancela1, &QAction::triggered, this, &QDialog::reject);
    Pesquisar1 = new QAction(this);
    Pesquisar1->setObjectName("Pesquisar1");
    Pesquisar1->setShortcut(QKeySequence(Qt::Key_F3));
    connect(Pesquisar1, &QAction::triggered, this, [this] { runGuarded([this] { Pesquisar(); }); });
    addActions({OK1, Cancela1, Pesquisar1});
    setContextMenuPolicy(Qt::ActionsContextMenu);
}

void TF_PesquisaGlobal::retranslate() {
    setWindowTitle(textoPesquisa(QT_TRANSLATE_NOOP("Pesquisa", "Pesquisa ")));
    B_OK->setText(textoPesquisa(QT_TRANSLATE_NOOP("Pesquisa", "&OK")));
    B_Cancela->setText(textoPesquisa(QT_TRANSLATE_NOOP("Pesquisa", "&Cancela")));
    B_Pesquisar->setText(textoPesquisa(QT_TRANSLATE_NOOP("Pesquisa", "&Pesquisar")));
    OK1->setText(textoPesquisa(QT_TRANSLATE_NOOP("Pesquisa", "OK")));
    Cancela1->setText(textoPesquisa(QT_TRANSLATE_NOOP("Pesquisa", "Cancela")));
    Pesquisar1->setText(B_Pesquisar->text());
    RB_Conteudo->setText(textoPesquisa(QT_TRANSLATE_NOOP("Pesquisa", "Conteúdo")));
    RB_Conteudo->setToolTip(textoPesquisa(
        QT_TRANSLATE_NOOP("Pesquisa", "Considera o conteúdo do campo para executar a pesquisa")));
    RB_Iniciado->setText(textoPesquisa(QT_TRANSLATE_NOOP("Pesquisa", "Iniciado por")));
    RB_Iniciado->setToolTip(textoPesquisa(
        QT_TRANSLATE_NOOP("Pesquisa", "Considera o início do campo para executar a pesquisa")));
    RB_Finalizado->setText(textoPesquisa(QT_TRANSLATE_NOOP("Pesquisa", "Finalizado por")));
    RB_Finalizado->setToolTip(textoPesquisa(
        QT_TRANSLATE_NOOP("Pesquisa", "Considera o final do campo para executar a pesquisa")));
}

void TF_PesquisaGlobal::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QDialog::changeEvent(event);
}

db::Value TF_PesquisaGlobal::Open() {
    struct CloseOnReturn {
        db::Query& query;
        ~CloseOnReturn() { query.close(); }
    } closeOnReturn{Query};
    if (exec() != QDialog::Accepted || Query.isEmpty())
        return db::Value::null();
    Results.clear();
    for (const db::Field& field : Query.fields())
        Results.push_back(field.value());
    return Query.field(static_cast<size_t>(ResultField - 1)).value();
}

db::Value TF_PesquisaGlobal::GetResults(int index) const {
    return Results.at(static_cast<size_t>(index - 1));
}

void TF_PesquisaGlobal::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    runGuarded([this] {
        Pesquisar1->setEnabled(WordSearch);
        Edit_Pesquisa->clear();
        Panel_Pesquisa->setVisible(WordSearch);
        if (WordSearch) {
            Edit_Pesquisa->setFocus();
            Query.paramByName("WordSearch").setAsString(padraoPesquisa());
        }
        Query.close();
        Query.open();
    });
}

std::string TF_PesquisaGlobal::padraoPesquisa() const {
    const std::string text = host::trim(Edit_Pesquisa->text().toUpper().toStdString());
    if (RB_Iniciado->isChecked())
        return text + "%";
    if (RB_Finalizado->isChecked())
        return "%" + text;
    return "%" + text + "%";
}

void TF_PesquisaGlobal::Pesquisar() {
    Query.paramByName("WordSearch").setAsString(padraoPesquisa());
    Query.close();
    Query.open();
}

void TF_PesquisaGlobal::ordenarPorTitulo(int column) {
    WaitCursor wait;
    const std::string quoted = quotedIdentifier(DBGrid1->columns().column(column).fieldName);
    const std::vector<std::string> previous = Query.sql().lines();
    const std::string text = Query.text();
    const std::vector<db::Value> parameters = [this] {
        std::vector<db::Value> values;
        for (const db::Param& param : Query.params())
            values.push_back(param.value());
        return values;
    }();
    const StatementParts parts = splitStatement(text);
    std::string statement = parts.head;
    if (const std::string condition = host::trim(parts.condition); !condition.empty())
        statement += " where " + condition;
    const bool ascending =
        text.find(" order by " + quoted + " ASC /* ORDER ASC */") != std::string::npos;
    if (host::trim(parts.ordering) != quoted)
        statement +=
            " order by " + quoted + (ascending ? " DESC /* ORDER DESC */" : " ASC /* ORDER ASC */");
    const auto restoreParameters = [this, &parameters] {
        for (size_t i = 0; i < parameters.size() && i < Query.params().size(); ++i)
            Query.params()[i].setValue(parameters[i]);
    };
    Query.close();
    Query.sql().assign({statement});
    restoreParameters();
    try {
        Query.open();
    } catch (const db::DatabaseError&) {
        messageDlg("Erro no filtro!", MessageType::Error, Button::Ok);
        Query.sql().assign(previous);
        restoreParameters();
        Query.open();
        throw db::Abort();
    }
}

}  // namespace framework
