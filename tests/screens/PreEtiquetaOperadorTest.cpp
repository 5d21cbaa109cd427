/*
 * Tests the pre-label screens through clicks and keystrokes. They cover the pieces grid typed with
 * Enter and Tab, print refusing a half-typed row, a reopened screen starting empty, Tab order in
 * both entry grids, the company on a line's label, and the title and icon of each box. Steps are
 * queued on a ScreenDriver and act while exPreEtiqueta runs. runOverview queues the final close
 * and must be the last call before the assertions. Results come from database rows via rows(), the
 * printer double's stored output and the boxes the driver recorded. EditorWarnings collects one
 * kind of Qt warning for the span of a test.
 */
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <QToolButton>
#include <QTreeView>
#include <chrono>
#include <set>

#include "Controles.h"
#include "ImpressaoFinalizada.h"
#include "LibraryFixture.h"
#include "Operador.h"
#include "ScreenDriver.h"

// The pre-label screens worked as an operator works them: mouse clicks on
// the visible controls and cells, and the keyboard.
namespace {

using namespace std::chrono_literals;

// Columns of the grouped product grid: selection and the kGerar count.
constexpr int kSel = 0;
constexpr int kGerar = 9;

const QString kConfirm = "Deseja enviar os dados para impressora?";

using controles::button;
using controles::control;
using controles::visible;

// Picks the first entry starting with name and emits activated by hand, because setCurrentIndex
// alone does not emit it. With no match, findText gives -1 and the combo is cleared.
void chooseLine(const char* name) {
    auto& lines = control<QComboBox>("F_PreEtiqueta", "DBLookupComboBox1");
    const int line = lines.findText(name, Qt::MatchStartsWith);
    lines.setCurrentIndex(line);
    emit lines.activated(line);
}

QTreeView& productGrid() {
    return control<QTreeView>("F_PreEtiquetaProduto", "cxGrid1");
}

// A cell of the first product listed (the grid groups the products by family).
QModelIndex firstProduct(int column) {
    QAbstractItemModel& grouped = *productGrid().model();
    // Row 0 under group 0; an empty grid gives an invalid parent and so an invalid index.
    return grouped.index(0, column, grouped.index(0, 0));
}

QTableView& piecesGrid() {
    return control<QTableView>("F_PreEtiquetaProduto", "grd_QtdePecas");
}

QTableView& quantityGrid() {
    return control<QTableView>("F_PreEtiquetaQuantidade", "cxGrid1");
}

// Walks up the parent chain. An editor opened inside a grid's viewport therefore counts as focus
// in the grid, and so does the grid itself.
bool inside(const QWidget& widget, const QWidget& container) {
    for (const QWidget* at = &widget; at; at = at->parentWidget()) {
        if (at == &container)
            return true;
    }
    return false;
}

class PreEtiquetaOperador : public LibraryFixture {
protected:
    // nvl turns an empty table's null maximum into 0. Tests read this before the run and list rows
    // with a greater id, so they see only the ones the run added.
    std::string lastPrelabel() {
        return rows("select nvl(max(id_pre_etiqueta), 0) from vorna_pcp.pre_etiqueta").at(0);
    }

    void openProductScreen(ScreenDriver& driver, const char* line) {
        driver.then([] { return visible("F_PreEtiqueta"); },
                    [line] {
                        chooseLine(line);
                        operador::clicar(button("F_PreEtiqueta", "B_Pesquisa_Principal"));
                    });
        // The empty action just blocks until the product window exists, so the next step finds its
        // controls.
        driver.then([] { return visible("F_PreEtiquetaProduto"); }, [] {});
    }

    // Closes the screen once the boxes shown so far number `messages`.
    void closeScreen(ScreenDriver& driver, const char* screen, qsizetype messages = 0) {
        // The >= test lets extra boxes through without stalling, and the default of 0 closes at
        // once. The second step waits for the window to be gone before later steps run.
        driver.then([&driver, messages] { return driver.messages.size() >= messages; },
                    [screen] { operador::clicar(button(screen, "B_Sair")); });
        driver.then([screen] { return !visible(screen); }, [] {});
    }

    void runOverview(ScreenDriver& driver) {
        // Queued last, after every other step, and followed by the run itself; steps queued after
        // this call would never act.
        driver.then([] { operador::clicar(button("F_PreEtiqueta", "B_Sair")); });
        exPreEtiqueta(0, 1);
        EXPECT_TRUE(driver.finished());
    }
};

// Adds a pieces row and fills it with Enter, edits a copied row, then prints. A snapshot of the
// grid is taken at four points, and each must show the last row in view and the focus in the grid.
TEST_F(PreEtiquetaOperador, PieceRowsAreAddedSeenTypedAndPrintedWithTheKeyboard) {
    const std::string lastBefore = lastPrelabel();
    struct Moment {
        int rows;
        QPoint cell;
        bool lastRowShown;
        bool focusInGrid;
    };
    std::vector<Moment> moments;
    const auto note = [&moments] {
        QTableView& grid = piecesGrid();
        const int rows = grid.model()->rowCount();
        // Column 1 of the last row; a row lying outside the viewport makes lastRowShown false.
        const QRect last = grid.visualRect(grid.model()->index(rows - 1, 1));
        const QModelIndex current = grid.currentIndex();
        // QPoint holds (column, row), so x is the column, matching the expected points below.
        moments.push_back({rows, QPoint(current.column(), current.row()),
                           grid.viewport()->rect().contains(last),
                           inside(*QApplication::focusWidget(), grid)});
    };
    bool labelsColumnFits = false;
    QString generate;
    ScreenDriver driver;
    openProductScreen(driver, "Linha 03");
    driver.then([&] {
        operador::clicar(button("F_PreEtiquetaProduto", "btnatualizar"));
        operador::clicar(productGrid(), firstProduct(kSel));
        operador::clicar(button("F_PreEtiquetaProduto", "btnAdicionar"));
        note();  // 0: the new row under the two copied ones, its pieces cell focused
        operador::digitar("3");
        operador::tecla(Qt::Key_Enter);
        note();  // 1: on to its labels
        operador::digitar("2");
        operador::tecla(Qt::Key_Enter);
        note();  // 2: saved; the next new row is open
        operador::clicar(piecesGrid(), piecesGrid().model()->index(0, 1));
        operador::digitar("1");
        operador::tecla(Qt::Key_Enter);
        note();  // 3: a copied row given a label; the empty new row dropped

        QHeaderView& header = *piecesGrid().horizontalHeader();
        // The labels column's right edge, in viewport coordinates, must lie within the viewport,
        // and the column must be wider than its header text, so it shows without scrolling.
        const int right = header.sectionViewportPosition(1) + header.sectionSize(1);
        labelsColumnFits =
            right <= piecesGrid().viewport()->width() &&
            header.sectionSize(1) > header.fontMetrics().horizontalAdvance("Etiquetas");
        // Read before print: the new row's 2 labels plus the copied row's 1 give 3.
        generate = firstProduct(kGerar).data().toString();
        operador::clicar(button("F_PreEtiquetaProduto", "B_Print"));
    });
    driver.then([&driver] { return impressaoTerminou(driver.messages); }, [] {});
    closeScreen(driver, "F_PreEtiquetaProduto", 2);
    runOverview(driver);

    ASSERT_EQ(moments.size(), 4u);
    const auto expect = [&moments](size_t i, int rows, QPoint cell) {
        EXPECT_EQ(moments[i].rows, rows) << "moment " << i;
        EXPECT_EQ(moments[i].cell, cell) << "moment " << i;
        EXPECT_TRUE(moments[i].lastRowShown) << "moment " << i;
        EXPECT_TRUE(moments[i].focusInGrid) << "moment " << i;
    };
    // Two copied rows put the new row at index 2. Saving it opens row 3 (4 rows), and leaving a
    // copied row drops the empty new one back to 3 rows.
    expect(0, 3, QPoint(0, 2));
    expect(1, 3, QPoint(1, 2));
    expect(2, 4, QPoint(0, 3));
    expect(3, 3, QPoint(0, 1));
    EXPECT_TRUE(labelsColumnFits);
    EXPECT_EQ(generate, "3");
    EXPECT_EQ(driver.messages, QStringList({kConfirm, impressaoFinalizada(3)}));
    // The typed row 3|2 and the copied 6|1 produce the labels; 4|0 gets none. That gives pieces
    // {3, 3, 6}, recorded in any order, hence the multiset.
    EXPECT_EQ(rows("select quantidade_pecas, quantidade_etiquetas from vorna_pcp.produto_pecas"
                   " where sequencial_produto = 7 and trunc(data_programacao) = trunc(sysdate)"
                   " order by 1"),
              std::vector<std::string>({"3|2", "4|0", "6|1"}));
    const auto recorded =
        rows("select pecas from vorna_pcp.pre_etiqueta where id_pre_etiqueta > " + lastBefore);
    EXPECT_EQ(std::multiset<std::string>(recorded.begin(), recorded.end()),
              (std::multiset<std::string>{"3", "3", "6"}));
    // Waits up to ten seconds for three stored labels, one per recorded pre-label.
    ASSERT_TRUE(printer->waitForStored(3, 10s));
}

// After Enter on 5 the new row has pieces but no labels, so print is refused. Typing 1 into row
// 2's labels cell and printing without Enter still takes that text, giving one label of 5 pieces.
TEST_F(PreEtiquetaOperador, PrintTakesTheCellBeingTypedAndRefusesAHalfTypedPieceRow) {
    const std::string lastBefore = lastPrelabel();
    ScreenDriver driver;
    openProductScreen(driver, "Linha 03");
    driver.then([] {
        operador::clicar(button("F_PreEtiquetaProduto", "btnatualizar"));
        operador::clicar(productGrid(), firstProduct(kSel));
        operador::clicar(button("F_PreEtiquetaProduto", "btnAdicionar"));
        operador::digitar("5");
        operador::tecla(Qt::Key_Enter);
        operador::clicar(button("F_PreEtiquetaProduto", "B_Print"));
    });
    // Waits for the refusal box before completing the row.
    driver.then([&driver] { return driver.messages.size() == 1; },
                [] {
                    operador::clicar(piecesGrid(), piecesGrid().model()->index(2, 1));
                    operador::digitar("1");
                    operador::clicar(button("F_PreEtiquetaProduto", "B_Print"));
                });
    driver.then([&driver] { return impressaoTerminou(driver.messages); }, [] {});
    closeScreen(driver, "F_PreEtiquetaProduto", 3);
    runOverview(driver);

    EXPECT_EQ(driver.messages,
              QStringList({"Complete a linha de peças (Peças e Etiquetas) ou tecle Esc para "
                           "desfazê-la!",
                           kConfirm, impressaoFinalizada(1)}));
    EXPECT_EQ(
        rows("select pecas from vorna_pcp.pre_etiqueta where id_pre_etiqueta > " + lastBefore),
        std::vector<std::string>({"5"}));
}

// A screen closed with a product selected, then reopened on another line and on the same one, must
// show empty grids with print, add and remove disabled. Clicking the disabled print must raise no
// box.
TEST_F(PreEtiquetaOperador, ReopenedProductScreenStartsEmptyWithNothingToPrintOrEdit) {
    struct Opened {
        int products;
        int pieces;
        bool print, add, remove;
    };
    std::vector<Opened> opened;
    const auto note = [&opened] {
        opened.push_back({productGrid().model()->rowCount(), piecesGrid().model()->rowCount(),
                          button("F_PreEtiquetaProduto", "B_Print").isEnabled(),
                          button("F_PreEtiquetaProduto", "btnAdicionar").isEnabled(),
                          button("F_PreEtiquetaProduto", "btnExcluir").isEnabled()});
    };
    ScreenDriver driver;
    openProductScreen(driver, "Linha 03");
    driver.then([] {
        operador::clicar(button("F_PreEtiquetaProduto", "btnatualizar"));
        operador::clicar(productGrid(), firstProduct(kSel));
    });
    closeScreen(driver, "F_PreEtiquetaProduto");
    for (const char* line : {"Linha 01", "Linha 03"}) {
        openProductScreen(driver, line);
        driver.then([&note] {
            note();
            operador::clicar(button("F_PreEtiquetaProduto", "B_Print"));
        });
        closeScreen(driver, "F_PreEtiquetaProduto");
    }
    runOverview(driver);

    ASSERT_EQ(opened.size(), 2u);
    for (const Opened& screen : opened) {
        EXPECT_EQ(screen.products, 0);
        EXPECT_EQ(screen.pieces, 0);
        EXPECT_FALSE(screen.print || screen.add || screen.remove);
    }
    EXPECT_TRUE(driver.messages.isEmpty()) << driver.messages.join("; ").toStdString();
}

// Qt's warnings of an editor the view had already dropped when it was asked
// to close it or hand its value over.
class EditorWarnings {
public:
    // qInstallMessageHandler returns the handler it replaced, restored on destruction. While
    // installed, other messages are not forwarded to previous_.
    EditorWarnings() { previous_ = qInstallMessageHandler(record); }
    ~EditorWarnings() { qInstallMessageHandler(previous_); }
    // Static and not cleared between instances, so it gathers matches from every EditorWarnings
    // alive in the process.
    static inline QStringList seen;

private:
    static void record(QtMsgType, const QMessageLogContext&, const QString& message) {
        if (message.contains("does not belong to this view"))
            seen << message;
    }
    QtMessageHandler previous_;
};

struct TabMoment {
    QPoint cell;
    bool focusInGrid;
    // The defaulted == lets EXPECT_EQ compare whole vectors of moments.
    bool operator==(const TabMoment&) const = default;
};

// Tab through two rows of an entry grid from its new row's first cell,
// Shift+Tab back once, and a refused text on the way; the cell after each.
std::vector<TabMoment> tabThroughTwoRows(QTableView& grid) {
    std::vector<TabMoment> moments;
    const auto note = [&] {
        const QModelIndex current = grid.currentIndex();
        moments.push_back(
            {QPoint(current.column(), current.row()), inside(*QApplication::focusWidget(), grid)});
    };
    operador::digitar("12");
    operador::tecla(Qt::Key_Tab);
    note();  // on to the count
    operador::digitar("5");
    operador::tecla(Qt::Key_Backtab, Qt::ShiftModifier);
    note();  // back to the number, the count kept
    operador::tecla(Qt::Key_Tab);
    operador::tecla(Qt::Key_Tab);
    note();  // past the last cell: the row saved and a new one open
    // Non-numeric text is refused with a box when Tab tries to leave the cell.
    operador::digitar("abc");
    operador::tecla(Qt::Key_Tab);
    // The refusal's box closed; the window is active again.
    grid.window()->activateWindow();
    QApplication::processEvents();
    note();  // refused: the cell keeps the focus
    // Fills the second row (7 pieces, count 1), and the last Tab saves it.
    operador::digitar("7");
    operador::tecla(Qt::Key_Tab);
    operador::digitar("1");
    operador::tecla(Qt::Key_Tab);
    note();  // the second row saved
    return moments;
}

// newRow is the grid's first new row: 0 in the empty quantity grid, 2 in the pieces grid below its
// two copied rows. The refused text leaves the cell at (0, newRow + 1).
std::vector<TabMoment> expectedTabMoments(int newRow) {
    return {{QPoint(1, newRow), true},
            {QPoint(0, newRow), true},
            {QPoint(0, newRow + 1), true},
            {QPoint(0, newRow + 1), true},
            {QPoint(0, newRow + 2), true}};
}

// Print must be enabled while a new row is still open, with no Esc needed, and Qt must report no
// editor that had already been dropped.
TEST_F(PreEtiquetaOperador, TabMovesThroughTheCellsOfBothEntryGridsAndPrintNeedsNoEsc) {
    EditorWarnings warnings;
    std::vector<TabMoment> quantity, pieces;
    bool printBesideNewRow = false;
    ScreenDriver driver;
    driver.then([] { return visible("F_PreEtiqueta"); },
                [] { operador::clicar(button("F_PreEtiqueta", "B_Filtro")); });
    driver.then([] { return visible("F_PreEtiquetaQuantidade"); },
                [&] {
                    operador::clicar(quantityGrid(), quantityGrid().model()->index(0, 0));
                    quantity = tabThroughTwoRows(quantityGrid());
                    printBesideNewRow = button("F_PreEtiquetaQuantidade", "B_Print").isEnabled();
                    operador::clicar(button("F_PreEtiquetaQuantidade", "B_Print"));
                });
    driver.then([&driver] { return impressaoTerminou(driver.messages); }, [] {});
    // Three boxes here: the refused text, the confirmation and the completion for 2 labels.
    closeScreen(driver, "F_PreEtiquetaQuantidade", 3);
    openProductScreen(driver, "Linha 03");
    driver.then([&] {
        operador::clicar(button("F_PreEtiquetaProduto", "btnatualizar"));
        operador::clicar(button("F_PreEtiquetaProduto", "btnAdicionar"));
        pieces = tabThroughTwoRows(piecesGrid());
    });
    // The refusal's box comes while the rows are typed; close after them.
    driver.then([&pieces] { return !pieces.empty(); }, [] {});
    // Four boxes in all, the last being the pieces grid's refusal of the text.
    closeScreen(driver, "F_PreEtiquetaProduto", 4);
    runOverview(driver);

    EXPECT_EQ(quantity, expectedTabMoments(0));
    EXPECT_EQ(pieces, expectedTabMoments(2));
    EXPECT_TRUE(printBesideNewRow);
    EXPECT_EQ(driver.messages,
              QStringList({QString::fromUtf8("Informe em \"Número Peças\" um número inteiro de 1 "
                                             "a 999999999!"),
                           kConfirm, impressaoFinalizada(2),
                           QString::fromUtf8("Informe em \"Peças\" um número inteiro de 1 a "
                                             "999999!")}));
    ASSERT_TRUE(printer->waitForStored(2, 10s));
    // Stored labels 1 and 2 hold the two typed quantity rows: number 12 with quantity 5, and 7
    // with 1.
    EXPECT_NE(printer->stored(1).find("^FD12^FS"), std::string::npos) << printer->stored(1);
    EXPECT_NE(printer->stored(1).find("Quantidade: 5 "), std::string::npos) << printer->stored(1);
    EXPECT_NE(printer->stored(2).find("^FD7^FS"), std::string::npos) << printer->stored(2);
    EXPECT_NE(printer->stored(2).find("Quantidade: 1 "), std::string::npos) << printer->stored(2);
    // The pieces rows 7|1 and 12|5 were saved by Tab alone, next to the existing 4|0 and 6|0,
    // without printing.
    EXPECT_EQ(rows("select quantidade_pecas, quantidade_etiquetas from vorna_pcp.produto_pecas"
                   " where sequencial_produto = 7 and trunc(data_programacao) = trunc(sysdate)"
                   " order by 1"),
              std::vector<std::string>({"4|0", "6|0", "7|1", "12|5"}));
    EXPECT_TRUE(EditorWarnings::seen.isEmpty()) << EditorWarnings::seen.join("; ").toStdString();
}

TEST_F(PreEtiquetaOperador, LabelsPrintTheCompanyOfTheirLine) {
    ScreenDriver driver;
    driver.then([] { return visible("F_PreEtiqueta"); },
                [] {
                    // Linha 04's quantity label must carry that line's company name.
                    chooseLine("Linha 04");
                    operador::clicar(button("F_PreEtiqueta", "B_Filtro"));
                });
    driver.then([] { return visible("F_PreEtiquetaQuantidade"); },
                [] {
                    operador::clicar(quantityGrid(), quantityGrid().model()->index(0, 0));
                    operador::digitar("12");
                    operador::tecla(Qt::Key_Enter);
                    operador::digitar("5");
                    operador::tecla(Qt::Key_Enter);
                    operador::clicar(button("F_PreEtiquetaQuantidade", "B_Print"));
                });
    driver.then([&driver] { return impressaoTerminou(driver.messages); }, [] {});
    closeScreen(driver, "F_PreEtiquetaQuantidade", 2);
    runOverview(driver);

    ASSERT_TRUE(printer->waitForStored(1, 10s));
    EXPECT_NE(printer->stored(1).find("Vorna Alimentos do Sul S.A."), std::string::npos)
        << printer->stored(1);
}

TEST_F(PreEtiquetaOperador, BoxTitlesFollowTheLanguageAndPlainBoxesHaveNoIcon) {
    // Writes the session parameters with 2 and syncs them, after which the titles below are
    // expected.
    session->escreverParametrosSessao(2);
    dbSync(0, session->handle(), 0);
    ScreenDriver driver;
    driver.then([] { return visible("F_PreEtiqueta"); },
                [] {
                    auto& port = control<QComboBox>("F_PreEtiqueta", "ComboBox1");
                    const QString chosen = port.currentText();
                    // An empty port makes B_Filtro refuse with the port box. Restoring the chosen
                    // port lets the quantity screen open.
                    port.setCurrentText("");
                    operador::clicar(button("F_PreEtiqueta", "B_Filtro"));
                    port.setCurrentText(chosen);
                    operador::clicar(button("F_PreEtiqueta", "B_Filtro"));
                });
    driver.then([] { return visible("F_PreEtiquetaQuantidade"); },
                [] {
                    operador::digitar("12");
                    operador::tecla(Qt::Key_Enter);
                    operador::digitar("5");
                    operador::tecla(Qt::Key_Enter);
                    // Escape after the row is saved leaves one row to print, hence
                    // impressaoFinalizada(1).
                    operador::tecla(Qt::Key_Escape);
                    operador::clicar(button("F_PreEtiquetaQuantidade", "B_Print"));
                });
    closeScreen(driver, "F_PreEtiquetaQuantidade", 3);
    openProductScreen(driver, "Linha 03");
    driver.then([] {
        auto& margin = control<QLineEdit>("F_PreEtiquetaProduto", "edtmargem");
        // An empty margin gives the margin box. A valid one lists products, and deleting pieces
        // row 0 asks for confirmation.
        margin.clear();
        operador::clicar(button("F_PreEtiquetaProduto", "btnatualizar"));
        margin.setText("10");
        operador::clicar(button("F_PreEtiquetaProduto", "btnatualizar"));
        operador::clicar(piecesGrid(), piecesGrid().model()->index(0, 0));
        operador::clicar(button("F_PreEtiquetaProduto", "btnExcluir"));
    });
    closeScreen(driver, "F_PreEtiquetaProduto", 5);
    runOverview(driver);

    const QString application = QGuiApplication::applicationDisplayName();
    EXPECT_EQ(
        driver.messages,
        QStringList({"A porta de impressão não foi selecionada!", kConfirm, impressaoFinalizada(1),
                     "Preencher margem com valor numérico!", "Deseja excluir o registro?"}));
    // The completion and margin boxes carry the application's display name as title and no icon.
    // The error, confirm and delete boxes carry their own titles and icons.
    EXPECT_EQ(driver.titles,
              QStringList({"Error", "Confirm", application, application, "Informacíon"}));
    EXPECT_EQ(driver.icons, (QList<QMessageBox::Icon>{QMessageBox::Critical, QMessageBox::Question,
                                                      QMessageBox::NoIcon, QMessageBox::NoIcon,
                                                      QMessageBox::Information}));
}

}  // namespace
