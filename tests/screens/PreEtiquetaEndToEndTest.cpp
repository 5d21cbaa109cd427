#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QTreeView>
#include <chrono>
#include <regex>
#include <set>

#include "ImpressaoFinalizada.h"
#include "LibraryFixture.h"
#include "ScreenDriver.h"

namespace {

using namespace std::chrono_literals;

// Columns of the product list and of the overview's counts, as the screens lay them out.
constexpr int kSel = 0;
constexpr int kProduto = 1;
constexpr int kProgramado = 4;
constexpr int kGerar = 9;
constexpr int kImpressos = 10;
constexpr int kGeradasHoje = 4;

QString cell(QAbstractItemModel& model, int row, int column) {
    return model.index(row, column).data().toString();
}

// The sum of a column of the overview's counts (read through the grid's model).
int sumOfCounts(int column) {
    QAbstractItemModel* counts =
        ScreenDriver::control<QAbstractItemModel>("F_PreEtiqueta", "cxGrid1DBTableView1");
    int sum = 0;
    for (int row = 0; row < counts->rowCount(); ++row)
        sum += counts->index(row, column).data().toString().remove('.').toInt();
    return sum;
}

QAbstractItemModel* model(const char* window, const char* name) {
    return ScreenDriver::control<QAbstractItemModel>(window, name);
}

void click(const char* window, const char* button) {
    ScreenDriver::control<QToolButton>(window, button)->click();
}

bool visible(const char* window) {
    return ScreenDriver::window(window) != nullptr;
}

// Keys go to the focused widget, as an operator's do: the first key typed
// into a cell opens its editor, the next ones go to the editor. Events are
// processed after each, since an editor commits on a queued call.
void press(Qt::Key key) {
    QTest::keyClick(QApplication::focusWidget(), key);
    QApplication::processEvents();
}

void type(const QString& digits) {
    for (QChar digit : digits) {
        QTest::keyClick(QApplication::focusWidget(), digit.toLatin1());
        QApplication::processEvents();
    }
}

// Gives the keyboard to a control of a modal screen.
void focusOn(QWidget* control) {
    control->window()->activateWindow();
    control->setFocus();
    QApplication::processEvents();
}

QTreeView* productGrid() {
    return ScreenDriver::control<QTreeView>("F_PreEtiquetaProduto", "cxGrid1");
}

// A product's cell in the product grid, which groups the products by family.
QModelIndex productCell(const QString& code, int column) {
    QAbstractItemModel& grouped = *productGrid()->model();
    for (int family = 0; family < grouped.rowCount(); ++family) {
        const QModelIndex group = grouped.index(family, 0);
        for (int row = 0; row < grouped.rowCount(group); ++row) {
            if (grouped.index(row, kProduto, group).data().toString() == code)
                return grouped.index(row, column, group);
        }
    }
    return {};
}

// A column of the product list, in list order.
QStringList productColumn(int column) {
    QAbstractItemModel* list = model("F_PreEtiquetaProduto", "cxGrid1DBTableView1");
    QStringList values;
    for (int row = 0; row < list->rowCount(); ++row)
        values << cell(*list, row, column);
    return values;
}

void chooseLine(const char* name) {
    auto* lines = ScreenDriver::control<QComboBox>("F_PreEtiqueta", "DBLookupComboBox1");
    const int line = lines->findText(name, Qt::MatchStartsWith);
    lines->setCurrentIndex(line);
    emit lines->activated(line);
}

class PreEtiquetaEndToEnd : public LibraryFixture {
protected:
    std::string maxPrelabelId() {
        return rows("select nvl(max(id_pre_etiqueta), 0) from vorna_pcp.pre_etiqueta").at(0);
    }

    // Opens the overview modally and runs the driver's steps inside it.
    void runOverview(ScreenDriver& driver) {
        exPreEtiqueta(0, 1);
        EXPECT_TRUE(driver.finished());
    }

    void openProductScreen(ScreenDriver& driver) {
        driver.then([] { return visible("F_PreEtiqueta"); },
                    [] { click("F_PreEtiqueta", "B_Pesquisa_Principal"); });
        driver.then([] { return visible("F_PreEtiquetaProduto"); },
                    [] { click("F_PreEtiquetaProduto", "btnatualizar"); });
    }

    void closeProductScreen(ScreenDriver& driver) {
        driver.then([] { click("F_PreEtiquetaProduto", "B_Sair"); });
        driver.then([] { return !visible("F_PreEtiquetaProduto"); }, [] {});
    }

    // Ticks the products of `rows` in the grid, typing each one's count to
    // generate, prints, confirms, and closes the product screen once every
    // label arrived.
    void printProducts(ScreenDriver& driver, const std::vector<std::pair<QString, int>>& rows,
                       size_t labels, QStringList& printed) {
        driver.then([rows] {
            QTreeView* grid = productGrid();
            for (const auto& [code, count] : rows) {
                QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                                  grid->visualRect(productCell(code, kSel)).center());
                grid->setCurrentIndex(productCell(code, kGerar));
                focusOn(grid);
                type(QString::number(count));
                press(Qt::Key_Enter);
            }
            click("F_PreEtiquetaProduto", "B_Print");
        });
        driver.then(
            [this, &driver, labels] {
                return impressaoTerminou(driver.messages) && printer->storedCount() >= labels;
            },
            [rows, &printed] {
                for (const auto& [code, count] : rows)
                    printed << productCell(code, kImpressos).data().toString();
                click("F_PreEtiquetaProduto", "B_Sair");
            });
    }
};

TEST_F(PreEtiquetaEndToEnd, ProductPrelabelsAreRecordedAndPrintedInOrder) {
    const std::string lastBefore = maxPrelabelId();
    ScreenDriver driver;
    QString port;
    int generatedBefore = 0;
    int generatedAfter = 0;
    QStringList printed;
    QStringList groups;
    QColor generateColour;
    driver.then(
        [] { return visible("F_PreEtiqueta"); },
        [&port, &generatedBefore] {
            port = ScreenDriver::control<QComboBox>("F_PreEtiqueta", "ComboBox1")->currentText();
            generatedBefore = sumOfCounts(kGeradasHoje);
        });
    openProductScreen(driver);
    driver.then([&groups, &generateColour] {
        QTreeView* grid = productGrid();
        for (int family = 0; family < grid->model()->rowCount(); ++family) {
            const QModelIndex group = grid->model()->index(family, 0);
            groups << group.data().toString() + " (" +
                          QString::number(grid->model()->rowCount(group)) + ")";
        }
        const QRect gerar = grid->visualRect(productCell("10003", kGerar));
        generateColour =
            grid->viewport()->grab().toImage().pixelColor(gerar.left() + 2, gerar.center().y());
    });
    printProducts(driver, {{"10001", 2}, {"10002", 1}}, 3, printed);
    driver.then([] { return !visible("F_PreEtiquetaProduto"); },
                [&generatedAfter] {
                    generatedAfter = sumOfCounts(kGeradasHoje);
                    click("F_PreEtiqueta", "B_Sair");
                });
    runOverview(driver);

    EXPECT_EQ(port.toStdString(), printer->address());
    EXPECT_EQ(driver.messages,
              QStringList({"Deseja enviar os dados para impressora?", impressaoFinalizada(3)}));
    EXPECT_EQ(groups, QStringList({QString::fromUtf8("Família : Cortes bovinos (3)"),
                                   QString::fromUtf8("Família : Miúdos (2)")}));
    EXPECT_EQ(generateColour, QColor(255, 248, 179));
    EXPECT_EQ(printed, QStringList({"2", "1"}));
    const auto recorded = rows(
        "select id_pre_etiqueta, sequencial_produto, id_linha_producao, nvl(id_alfa, '-')"
        "  from vorna_pcp.pre_etiqueta"
        " where id_pre_etiqueta > " +
        lastBefore + " order by id_pre_etiqueta");
    ASSERT_EQ(recorded.size(), 3u);
    ASSERT_TRUE(printer->waitForStored(3, 10s));
    for (size_t i = 0; i < recorded.size(); ++i) {
        const std::string id = recorded[i].substr(0, recorded[i].find('|'));
        EXPECT_NE(printer->stored(i + 1).find(id), std::string::npos)
            << "label " << i + 1 << " lacks pre-label " << id;
        EXPECT_NE(printer->stored(i + 1).find("^XA"), std::string::npos);
        EXPECT_NE(recorded[i].find("|1|-"), std::string::npos) << recorded[i];
    }
    EXPECT_EQ(generatedAfter - generatedBefore, 3);
}

TEST_F(PreEtiquetaEndToEnd, BlankPortRefusesBothScreens) {
    const std::string lastBefore = maxPrelabelId();
    ScreenDriver driver;
    driver.then(
        [] { return visible("F_PreEtiqueta"); },
        [] {
            ScreenDriver::control<QComboBox>("F_PreEtiqueta", "ComboBox1")->setCurrentText("");
            click("F_PreEtiqueta", "B_Pesquisa_Principal");
            click("F_PreEtiqueta", "B_Filtro");
        });
    driver.then([] { click("F_PreEtiqueta", "B_Sair"); });
    runOverview(driver);
    EXPECT_EQ(driver.messages, QStringList({"A porta de impressão não foi selecionada!",
                                            "A porta de impressão não foi selecionada!"}));
    EXPECT_EQ(maxPrelabelId(), lastBefore);
}

TEST_F(PreEtiquetaEndToEnd, PiecesAndOrderModeWithAlphanumericIds) {
    const std::string lastBefore = maxPrelabelId();
    ScreenDriver driver;
    QString generate;
    QStringList printed;
    driver.then([] { return visible("F_PreEtiqueta"); },
                [] {
                    auto* lines =
                        ScreenDriver::control<QComboBox>("F_PreEtiqueta", "DBLookupComboBox1");
                    const int line7 = lines->findText("Linha 07", Qt::MatchStartsWith);
                    lines->setCurrentIndex(line7);
                    emit lines->activated(line7);
                    click("F_PreEtiqueta", "B_Pesquisa_Principal");
                });
    driver.then([] { return visible("F_PreEtiquetaProduto"); },
                [] { click("F_PreEtiquetaProduto", "btnatualizar"); });
    driver.then([&generate] {
        // The piece rows of the latest earlier day were copied with no labels.
        QAbstractItemModel* pieces = model("F_PreEtiquetaProduto", "view_QtdePecas");
        ASSERT_EQ(pieces->rowCount(), 2);
        pieces->setData(pieces->index(0, 1), "2", Qt::EditRole);
        pieces->setData(pieces->index(1, 1), "1", Qt::EditRole);
        QAbstractItemModel* list = model("F_PreEtiquetaProduto", "cxGrid1DBTableView1");
        generate = cell(*list, 0, kGerar);
        list->setData(list->index(0, kSel), "1", Qt::EditRole);
        click("F_PreEtiquetaProduto", "B_Print");
    });
    driver.then([&driver] { return impressaoTerminou(driver.messages); },
                [&printed] {
                    printed << cell(*model("F_PreEtiquetaProduto", "cxGrid1DBTableView1"), 0,
                                    kImpressos);
                    click("F_PreEtiquetaProduto", "B_Sair");
                });
    driver.then([] { return !visible("F_PreEtiquetaProduto"); },
                [] { click("F_PreEtiqueta", "B_Sair"); });
    runOverview(driver);

    EXPECT_EQ(generate, "3");
    EXPECT_EQ(printed, QStringList({"3"}));
    const auto recorded = rows(
        "select id_pre_etiqueta, pecas, quantidade_pecas, length(id_alfa), id_tabela_pcp"
        "  from vorna_pcp.pre_etiqueta where id_pre_etiqueta > " +
        lastBefore + " order by id_pre_etiqueta");
    ASSERT_EQ(recorded.size(), 3u);
    std::multiset<std::string> pieces;
    for (size_t i = 0; i < recorded.size(); ++i) {
        const std::string id = recorded[i].substr(0, recorded[i].find('|'));
        pieces.insert(recorded[i].substr(id.size() + 1,
                                         recorded[i].find('|', id.size() + 1) - id.size() - 1));
        EXPECT_NE(recorded[i].find("|7|701"), std::string::npos) << recorded[i];
        EXPECT_NE(printer->stored(i + 1).find(id), std::string::npos) << "label " << i + 1;
    }
    EXPECT_EQ(pieces, (std::multiset<std::string>{"4", "6", "6"}));
}

QStringList quantityColumn(int column) {
    QAbstractItemModel* rows = model("F_PreEtiquetaQuantidade", "cxGrid1DBTableView1");
    QStringList values;
    for (int row = 0; row < rows->rowCount(); ++row)
        values << cell(*rows, row, column);
    return values;
}

TEST_F(PreEtiquetaEndToEnd, ProgrammingDateChangeReloadsThatDayWithoutTouchingPieceRows) {
    const auto pieceRows = [this] {
        return rows(
            "select sequencial_produto, quantidade_pecas, quantidade_etiquetas,"
            "       trunc(data_programacao) - trunc(sysdate)"
            "  from vorna_pcp.produto_pecas order by 1, 4, 2");
    };
    const auto setDate = [](int daysFromToday) {
        auto* date = ScreenDriver::control<QDateEdit>("F_PreEtiquetaProduto", "cxDateEdit1");
        date->setDate(QDate::currentDate().addDays(daysFromToday));
    };
    ScreenDriver driver;
    QStringList today, afterChange, yesterday, yesterdayProgrammed;
    int piecesToday = 0, productsAfterChange = -1, piecesAfterChange = -1, piecesBack = 0;
    bool pieceButtonsAfterChange = true;
    std::vector<std::string> piecesBefore, piecesChanged, piecesAfter;

    // Normal mode: the list keeps the old day until the next refresh.
    openProductScreen(driver);
    driver.then([&] {
        today = productColumn(kProduto);
        setDate(-1);
        afterChange = productColumn(kProduto);
        click("F_PreEtiquetaProduto", "btnatualizar");
        yesterday = productColumn(kProduto);
        yesterdayProgrammed = productColumn(kProgramado);
    });
    closeProductScreen(driver);

    // Pieces mode: the change empties the list at once, and no piece rows
    // are copied or cleared for the day passed through.
    driver.then([] { chooseLine("Linha 03"); });
    openProductScreen(driver);
    driver.then([&] {
        piecesToday = model("F_PreEtiquetaProduto", "view_QtdePecas")->rowCount();
        piecesBefore = pieceRows();
        setDate(-1);
        productsAfterChange = model("F_PreEtiquetaProduto", "cxGrid1DBTableView1")->rowCount();
        piecesAfterChange = model("F_PreEtiquetaProduto", "view_QtdePecas")->rowCount();
        pieceButtonsAfterChange =
            ScreenDriver::control<QToolButton>("F_PreEtiquetaProduto", "btnAdicionar")
                ->isEnabled() ||
            ScreenDriver::control<QToolButton>("F_PreEtiquetaProduto", "btnExcluir")->isEnabled();
        piecesChanged = pieceRows();
        setDate(0);
        click("F_PreEtiquetaProduto", "btnatualizar");
        piecesBack = model("F_PreEtiquetaProduto", "view_QtdePecas")->rowCount();
        piecesAfter = pieceRows();
    });
    closeProductScreen(driver);
    driver.then([] { click("F_PreEtiqueta", "B_Sair"); });
    runOverview(driver);

    EXPECT_EQ(today, QStringList({"10001", "10002", "10003", "30001", "30002"}));
    EXPECT_EQ(afterChange, today);
    EXPECT_EQ(yesterday, QStringList({"10001"}));
    EXPECT_EQ(yesterdayProgrammed, QStringList({"200"}));
    EXPECT_EQ(piecesToday, 2);
    EXPECT_EQ(productsAfterChange, 0);
    EXPECT_EQ(piecesAfterChange, 0);
    EXPECT_FALSE(pieceButtonsAfterChange);
    EXPECT_EQ(piecesChanged, piecesBefore);
    EXPECT_EQ(piecesBack, 2);
    EXPECT_EQ(piecesAfter, piecesBefore);
}

TEST_F(PreEtiquetaEndToEnd, SelectionButtonsSetEveryProductAcrossFamilies) {
    ScreenDriver driver;
    QStringList all, none;
    openProductScreen(driver);
    driver.then([&all, &none] {
        click("F_PreEtiquetaProduto", "b_SelecionarTodos");
        all = productColumn(kSel);
        click("F_PreEtiquetaProduto", "b_DesmarcarTodos");
        none = productColumn(kSel);
    });
    closeProductScreen(driver);
    driver.then([] { click("F_PreEtiqueta", "B_Sair"); });
    runOverview(driver);

    EXPECT_EQ(all, QStringList({"1", "1", "1", "1", "1"}));
    EXPECT_EQ(none, QStringList({"0", "0", "0", "0", "0"}));
}

TEST_F(PreEtiquetaEndToEnd, DeletingAPieceRowRemovesItFromTheTableAndTheTotal) {
    const auto todaysPieceRows = [this] {
        return rows(
            "select quantidade_pecas, quantidade_etiquetas from vorna_pcp.produto_pecas"
            " where sequencial_produto = 7 and trunc(data_programacao) = trunc(sysdate)");
    };
    ScreenDriver driver;
    QString generateBefore, generateAfter, kept;
    driver.then([] { return visible("F_PreEtiqueta"); }, [] { chooseLine("Linha 03"); });
    openProductScreen(driver);
    driver.then([&] {
        QAbstractItemModel* pieces = model("F_PreEtiquetaProduto", "view_QtdePecas");
        pieces->setData(pieces->index(0, 1), "2", Qt::EditRole);
        pieces->setData(pieces->index(1, 1), "1", Qt::EditRole);
        generateBefore = productColumn(kGerar).value(0);
        ScreenDriver::control<QTableView>("F_PreEtiquetaProduto", "grd_QtdePecas")
            ->setCurrentIndex(pieces->index(0, 0));
        click("F_PreEtiquetaProduto", "btnExcluir");
        ASSERT_EQ(pieces->rowCount(), 1);
        kept = cell(*pieces, 0, 0) + "|" + cell(*pieces, 0, 1);
        generateAfter = productColumn(kGerar).value(0);
    });
    closeProductScreen(driver);
    driver.then([] { click("F_PreEtiqueta", "B_Sair"); });
    runOverview(driver);

    EXPECT_EQ(driver.messages, QStringList({"Deseja excluir o registro?"}));
    EXPECT_EQ(generateBefore, "3");
    EXPECT_EQ(generateAfter, "1");
    EXPECT_EQ(todaysPieceRows(), std::vector<std::string>({kept.toStdString()}));
}

TEST_F(PreEtiquetaEndToEnd, QuantityRowsTypedIntoTheGridArePrintedAndMarkedSent) {
    const std::string lastBefore = maxPrelabelId();
    ScreenDriver driver;
    struct Moment {
        int rows;
        QPoint focus;
        bool printEnabled;
    };
    std::vector<Moment> moments;
    const auto note = [&moments] {
        auto* grid = ScreenDriver::control<QAbstractItemView>("F_PreEtiquetaQuantidade", "cxGrid1");
        const QModelIndex current = grid->currentIndex();
        moments.push_back({grid->model()->rowCount(), QPoint(current.column(), current.row()),
                           ScreenDriver::control<QToolButton>("F_PreEtiquetaQuantidade", "B_Print")
                               ->isEnabled()});
    };
    QStringList firstRun;
    driver.then([] { return visible("F_PreEtiqueta"); },
                [] { click("F_PreEtiqueta", "B_Filtro"); });
    driver.then(
        [] { return visible("F_PreEtiquetaQuantidade"); },
        [&note] {
            focusOn(ScreenDriver::control<QAbstractItemView>("F_PreEtiquetaQuantidade", "cxGrid1"));
            type("12");
            press(Qt::Key_Enter);
            note();  // 0: the row waits for its count
            type("5");
            press(Qt::Key_Enter);
            note();  // 1: saved; a new row is open at its first cell
            type("7");
            press(Qt::Key_Enter);
            type("0");
            press(Qt::Key_Enter);
            note();  // 2: a count of 0 is refused and keeps the row open
            // The refusal's box closed; the window is active again.
            focusOn(ScreenDriver::control<QAbstractItemView>("F_PreEtiquetaQuantidade", "cxGrid1"));
            type("1");
            press(Qt::Key_Enter);
            press(Qt::Key_Escape);
            note();  // 3: the empty third row dropped
            press(Qt::Key_Down);
            note();  // 4: moving down from the last row opens a new one
            click("F_PreEtiquetaQuantidade", "B_Print");
        });
    driver.then([&driver] { return impressaoTerminou(driver.messages); },
                [&firstRun] {
                    firstRun = quantityColumn(2);
                    click("F_PreEtiquetaQuantidade", "B_Print");
                });
    driver.then([&driver] { return impressaoTerminou(driver.messages); },
                [] { click("F_PreEtiquetaQuantidade", "B_Sair"); });
    driver.then([] { return !visible("F_PreEtiquetaQuantidade"); },
                [] { click("F_PreEtiqueta", "B_Sair"); });
    runOverview(driver);

    ASSERT_EQ(moments.size(), 5u);
    const auto expect = [&moments](size_t i, int rows, QPoint focus, bool printEnabled) {
        EXPECT_EQ(moments[i].rows, rows) << "moment " << i;
        EXPECT_EQ(moments[i].focus, focus) << "moment " << i;
        EXPECT_EQ(moments[i].printEnabled, printEnabled) << "moment " << i;
    };
    expect(0, 1, QPoint(1, 0), false);
    expect(1, 2, QPoint(0, 1), true);
    expect(2, 2, QPoint(1, 1), false);
    expect(3, 2, QPoint(0, 1), true);
    expect(4, 3, QPoint(0, 2), true);
    // The untouched new row is left out of the run and opened again after it.
    EXPECT_EQ(firstRun, QStringList({"Enviado", "Enviado", QString::fromUtf8("Não enviado")}));
    EXPECT_EQ(driver.messages,
              QStringList({"Informe em \"Gerar\" um número inteiro de 1 a 999999!",
                           "Deseja enviar os dados para impressora?", impressaoFinalizada(2),
                           "Deseja enviar os dados para impressora?", impressaoFinalizada(2)}));
    ASSERT_TRUE(printer->waitForStored(4, 10s));
    for (size_t label = 1; label <= 4; ++label) {
        const bool first = label % 2 == 1;
        const std::string text = printer->stored(label);
        EXPECT_NE(text.find(first ? "^FD12^FS" : "^FD7^FS"), std::string::npos) << text;
        EXPECT_NE(text.find(first ? "Quantidade: 5 " : "Quantidade: 1 "), std::string::npos)
            << text;
    }
    EXPECT_EQ(maxPrelabelId(), lastBefore);
    EXPECT_TRUE(rows("select 1 from vorna.clausula_in").empty());
}

// Overview windows shown now, in creation order.
std::vector<QWidget*> overviews() {
    std::vector<QWidget*> shown;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->objectName() == "F_PreEtiqueta" && top->isVisible())
            shown.push_back(top);
    }
    return shown;
}

TEST_F(PreEtiquetaEndToEnd, NonModalScreensStayOpenInTheSessionLanguage) {
    // The fixture's DBSync consumed the session rows; these ask for English.
    session->escreverParametrosSessao(3);
    dbSync(0, session->handle(), 0);
    exPreEtiqueta(0, 0);
    exPreEtiqueta(0, 0);
    QApplication::processEvents();
    const auto shown = overviews();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0]->findChild<QToolButton*>("B_Sair")->text(), "E&xit");
    // The screens' own texts have no translations: they stay Portuguese.
    EXPECT_EQ(shown[0]->windowTitle(), QString::fromUtf8("Pré Etiqueta"));
    EXPECT_EQ(shown[0]
                  ->findChild<QAbstractItemModel*>("cxGrid1DBTableView1")
                  ->headerData(0, Qt::Horizontal, Qt::DisplayRole),
              "Produto");

    // A second DBSync without new session rows falls back to Portuguese.
    dbSync(0, session->handle(), 0);
    QApplication::processEvents();
    EXPECT_EQ(shown[1]->findChild<QToolButton*>("B_Sair")->text(), "&Sair");
    EXPECT_TRUE(rows("select name from vorna.vorna_session where name like '*BDE*%'").empty());
    for (QWidget* screen : shown)
        screen->close();
}

}  // namespace
