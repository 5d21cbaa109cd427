/*
 * Drives the pre-label screens through failure paths: a bad margin, inactive layouts, a sequence
 * that cannot advance, a repeated print run, an oversized suggested quantity, and the quantity
 * button's dependence on the chosen line. Each test queues steps on a ScreenDriver, either
 * unconditional or waiting on a predicate such as a window becoming visible. It then calls
 * exPreEtiqueta, while the steps act, and checks the results afterwards. changePlant edits the
 * underlying SQLite file directly to set up the failure before the screens start. The pre_etiqueta
 * row count and the printer double's stored count show whether anything was recorded or sent.
 */
#include <sqlite3.h>
#include <QAbstractItemModel>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QTreeView>

#include "ImpressaoFinalizada.h"
#include "LibraryFixture.h"
#include "Operador.h"
#include "ScreenDriver.h"
#include "db/Engine.h"
#include "db/sqlite/SqliteConnection.h"

namespace {

// Column indices into the product grid's model (selection, the kGerar count, the printed count).
// kSituacao is the status column of the quantity grid instead.
constexpr int kSel = 0;
constexpr int kGerar = 9;
constexpr int kImpressos = 10;
constexpr int kSituacao = 2;

// The confirmation box expected once for each print click that passes validation and reaches the
// sending step.
const QString kConfirm = "Deseja enviar os dados para impressora?";

QAbstractItemModel* model(const char* window, const char* name) {
    return ScreenDriver::control<QAbstractItemModel>(window, name);
}

QAbstractItemModel* products() {
    return model("F_PreEtiquetaProduto", "cxGrid1DBTableView1");
}

void click(const char* window, const char* button) {
    ScreenDriver::control<QToolButton>(window, button)->click();
}

bool visible(const char* window) {
    return ScreenDriver::window(window) != nullptr;
}

// The product screen validates the margin when refresh is pressed, so each call yields at most one
// margin box in driver.messages.
void refreshWithMargin(const QString& margin) {
    ScreenDriver::control<QLineEdit>("F_PreEtiquetaProduto", "edtmargem")->setText(margin);
    click("F_PreEtiquetaProduto", "btnatualizar");
}

// Writes through the model with EditRole instead of clicking: it ticks row 0's selection cell and
// puts count in its kGerar cell, then presses print.
void printFirstProduct(int count) {
    products()->setData(products()->index(0, kSel), "1", Qt::EditRole);
    products()->setData(products()->index(0, kGerar), QString::number(count), Qt::EditRole);
    click("F_PreEtiquetaProduto", "B_Print");
}

class PreEtiquetaFailures : public LibraryFixture {
protected:
    // Compared before and after a run to tell whether pre-labels were recorded; std::stoi throws
    // if the count comes back as non-numeric text.
    int prelabels() { return std::stoi(rows("select count(*) from vorna_pcp.pre_etiqueta").at(0)); }

    // Writes on the plant's file behind the dialect, as plant staff would
    // with their own tools.
    void changePlant(const char* statement) {
        // The session's handle is adopted by the global engine to reach its driver; the reference
        // dynamic_cast throws std::bad_cast if that driver is not the SQLite connection.
        auto& connection = dynamic_cast<db::sqlite::SqliteConnection&>(
            db::Engine::global().adopt(session->handle())->driver());
        // ASSERT_EQ in a void helper returns only from this helper, so the calling test keeps
        // running after a failed statement; the failure message carries SQLite's last error text.
        ASSERT_EQ(sqlite3_exec(connection.handle(), statement, nullptr, nullptr, nullptr),
                  SQLITE_OK)
            << sqlite3_errmsg(connection.handle());
    }

    // Opens the product screen of the first line.
    void inProductScreen(ScreenDriver& driver) {
        // Waits for the overview window, then presses its main search button; callers follow this
        // with their own wait for the product window.
        driver.then([] { return visible("F_PreEtiqueta"); },
                    [] { click("F_PreEtiqueta", "B_Pesquisa_Principal"); });
    }

    // Closes the given screen, waits until it is gone, then closes the overview, and runs
    // everything with exPreEtiqueta. driver.finished() fails the test if a queued step's condition
    // never came true.
    void closeAll(ScreenDriver& driver, const char* screen) {
        driver.then([screen] { click(screen, "B_Sair"); });
        driver.then([screen] { return !visible(screen); },
                    [] { click("F_PreEtiqueta", "B_Sair"); });
        exPreEtiqueta(0, 1);
        EXPECT_TRUE(driver.finished());
    }

    // The error dialog's text, closed once read.
    static void readErrorDialog(ScreenDriver& driver, QString& text) {
        // text is captured by reference and filled during the run, so callers pass a local of the
        // test body that outlives exPreEtiqueta.
        driver.then(
            [] { return visible("TF_Erro"); },
            [&text] {
                text = ScreenDriver::control<QPlainTextEdit>("TF_Erro", "Memo1")->toPlainText();
                click("TF_Erro", "SpeedButton1");
            });
    }
};

TEST_F(PreEtiquetaFailures, MarginMustBeANumberAndTheScreenStaysUsable) {
    ScreenDriver driver;
    int listed = 0;
    inProductScreen(driver);
    // The empty margin gives the first expected box, "dez" the second (the 0-to-999 range text),
    // and "10" finally lists products, proving the screen still works after both refusals.
    driver.then([] { return visible("F_PreEtiquetaProduto"); }, [] { refreshWithMargin(""); });
    driver.then([] { refreshWithMargin("dez"); });
    driver.then([&listed] {
        refreshWithMargin("10");
        listed = products()->rowCount();
    });
    closeAll(driver, "F_PreEtiquetaProduto");

    EXPECT_EQ(driver.messages, QStringList({"Preencher margem com valor numérico!",
                                            "Preencher margem com valor numérico de 0 a 999!"}));
    EXPECT_GT(listed, 0);
}

TEST_F(PreEtiquetaFailures, InactiveLayoutStopsTheProductRunAndFailsEachQuantityRow) {
    // The line's two layout ids are read before the change so the expected boxes can name them.
    const std::string productLayout =
        rows(
            "select id_layout_pre_etq_produto from vorna_pcp.linha_producao"
            " where id_linha_producao = 1")
            .at(0);
    const std::string quantityLayout =
        rows(
            "select id_layout_pre_etq_quantidade from vorna_pcp.linha_producao"
            " where id_linha_producao = 1")
            .at(0);
    // Marks every layout inactive on the plant side, which both the product run and the quantity
    // run must then refuse.
    changePlant("UPDATE LAYOUT_EXP SET ATIVO = 0");
    const int before = prelabels();
    ScreenDriver driver;
    QString status;
    inProductScreen(driver);
    driver.then([] { return visible("F_PreEtiquetaProduto"); }, [] { refreshWithMargin("10"); });
    driver.then([] { printFirstProduct(2); });
    // The product run ends after two boxes, confirm and its inactive-layout box, so the screen is
    // left only once both have appeared.
    driver.then([&driver] { return driver.messages.size() == 2; },
                [] { click("F_PreEtiquetaProduto", "B_Sair"); });
    driver.then([] { return !visible("F_PreEtiquetaProduto"); },
                [] { click("F_PreEtiqueta", "B_Filtro"); });
    driver.then([] { return visible("F_PreEtiquetaQuantidade"); },
                [] {
                    QAbstractItemModel* rows =
                        model("F_PreEtiquetaQuantidade", "cxGrid1DBTableView1");
                    rows->setData(rows->index(0, 0), "12", Qt::EditRole);
                    rows->setData(rows->index(0, 1), "5", Qt::EditRole);
                    click("F_PreEtiquetaQuantidade", "B_Print");
                });
    // The status cell is read only after the run's final box, when the quantity row's outcome has
    // been written to the grid.
    driver.then([&driver] { return impressaoTerminou(driver.messages); },
                [&status] {
                    status = model("F_PreEtiquetaQuantidade", "cxGrid1DBTableView1")
                                 ->index(0, kSituacao)
                                 .data()
                                 .toString();
                });
    closeAll(driver, "F_PreEtiquetaQuantidade");

    const auto inactive = [](const std::string& layout) {
        return QString::fromStdString(
            "Layout (" + layout +
            ") encontra-se Inativo! Alterar o layout no Produto Origem para prosseguir com a "
            "copia!");
    };
    // The product run stops at its inactive box, but the quantity run still reaches the completion
    // box impressaoFinalizada(0, 1) after its own inactive box.
    EXPECT_EQ(driver.messages, QStringList({kConfirm, inactive(productLayout), kConfirm,
                                            inactive(quantityLayout), impressaoFinalizada(0, 1)}));
    EXPECT_EQ(status, "Falha no envio");
    EXPECT_EQ(prelabels(), before);
    EXPECT_EQ(printer->storedCount(), 0u);
}

TEST_F(PreEtiquetaFailures, UnusableSequenceStopsTheRunAndKeepsTheScreen) {
    // Triggers abort both an INSERT and an UPDATE on any ORA_SEQUENCES row whose name ends in
    // SQ_PRE_ETIQUETA, so whichever statement advances that sequence is refused.
    for (const char* change : {"INSERT", "UPDATE"}) {
        changePlant(("CREATE TRIGGER SQ_PRE_ETIQUETA_GONE_" + std::string(change) + " BEFORE " +
                     change +
                     " ON ORA_SEQUENCES WHEN NEW.NAME LIKE '%SQ_PRE_ETIQUETA'"
                     " BEGIN SELECT RAISE(ABORT, 'sequence does not exist'); END")
                        .c_str());
    }
    const int before = prelabels();
    ScreenDriver driver;
    QString error;
    bool stillOpen = false;
    inProductScreen(driver);
    driver.then([] { return visible("F_PreEtiquetaProduto"); }, [] { refreshWithMargin("10"); });
    driver.then([] { printFirstProduct(2); });
    // The failure arrives as the TF_Erro dialog, not a message box, so driver.messages holds only
    // the confirmation.
    readErrorDialog(driver, error);
    driver.then([&stillOpen] { stillOpen = visible("F_PreEtiquetaProduto"); });
    closeAll(driver, "F_PreEtiquetaProduto");

    EXPECT_TRUE(error.contains("Sequence vorna_pcp.sq_pre_etiqueta não existe!"))
        << error.toStdString();
    EXPECT_EQ(driver.messages, QStringList{kConfirm});
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(prelabels(), before);
}

// A second print of the same selection sends the whole kGerar count again: the printed column
// reads 2 after each run, and pre_etiqueta gains 2 + 2 = 4 rows.
TEST_F(PreEtiquetaFailures, SecondRunPrintsTheSelectionAgainInFull) {
    const int before = prelabels();
    ScreenDriver driver;
    QStringList printed;
    inProductScreen(driver);
    driver.then([] { return visible("F_PreEtiquetaProduto"); }, [] { refreshWithMargin("10"); });
    driver.then([] { printFirstProduct(2); });
    driver.then([&driver] { return impressaoTerminou(driver.messages); },
                [&printed] {
                    printed << products()->index(0, kImpressos).data().toString();
                    click("F_PreEtiquetaProduto", "B_Print");
                });
    driver.then([&driver] { return impressaoTerminou(driver.messages); },
                [&printed] { printed << products()->index(0, kImpressos).data().toString(); });
    closeAll(driver, "F_PreEtiquetaProduto");

    EXPECT_EQ(printed, QStringList({"2", "2"}));
    EXPECT_EQ(prelabels(), before + 4);
}

TEST_F(PreEtiquetaFailures, SuggestionBeyondWhatARunTakesStopsItBeforeAnythingIsRecorded) {
    // Pushes every suggested production quantity to 1000000, beyond the 0-to-9999 kGerar range
    // named in the expected box, so print stops before anything is written.
    changePlant("UPDATE ITEM_TABELA_PCP SET QUANTIDADE_PRODUZIR = 1000000");
    const int before = prelabels();
    ScreenDriver driver;
    inProductScreen(driver);
    driver.then(
        [] { return visible("F_PreEtiquetaProduto"); },
        [] {
            refreshWithMargin("10");
            auto* grid = ScreenDriver::control<QTreeView>("F_PreEtiquetaProduto", "cxGrid1");
            // Clicks the selection cell of the first child under the first family group of the
            // tree, as a user would, instead of writing the model.
            operador::clicar(*grid, grid->model()->index(0, kSel, grid->model()->index(0, 0)));
            operador::clicar(
                *ScreenDriver::control<QToolButton>("F_PreEtiquetaProduto", "B_Print"));
        });
    // Waits for any box and does nothing more, so closeAll starts only after the refusal has
    // shown.
    driver.then([&driver] { return !driver.messages.isEmpty(); }, [] {});
    closeAll(driver, "F_PreEtiquetaProduto");

    EXPECT_EQ(driver.messages,
              QStringList{"Produto 10001: Informe em \"Gerar\" um número inteiro de 0 a 9999!"});
    EXPECT_EQ(prelabels(), before);
    EXPECT_EQ(printer->storedCount(), 0u);
}

TEST_F(PreEtiquetaFailures, QuantityButtonFollowsTheChosenLine) {
    ScreenDriver driver;
    QList<bool> enabled;
    driver.then(
        [] { return visible("F_PreEtiqueta"); },
        [&enabled] {
            auto* lines = ScreenDriver::control<QComboBox>("F_PreEtiqueta", "DBLookupComboBox1");
            for (const char* line : {"Linha 01", "Linha 02", "Linha 03"}) {
                const int index = lines->findText(line, Qt::MatchStartsWith);
                lines->setCurrentIndex(index);
                // setCurrentIndex does not emit activated, so it is emitted by hand for the
                // screen's activation handling to run. B_Filtro is then expected enabled for Linha
                // 01 only.
                emit lines->activated(index);
                enabled
                    << ScreenDriver::control<QToolButton>("F_PreEtiqueta", "B_Filtro")->isEnabled();
            }
            click("F_PreEtiqueta", "B_Sair");
        });
    // Called directly, with no finished() check; all the work is in the one step above.
    exPreEtiqueta(0, 1);
    EXPECT_EQ(enabled, QList<bool>({true, false, false}));
}

}  // namespace
