#include <QAbstractItemModel>
#include <QComboBox>
#include <QLineEdit>
#include <QToolButton>
#include <chrono>
#include <regex>
#include <set>

#include "LibraryFixture.h"
#include "ScreenDriver.h"

namespace {

using namespace std::chrono_literals;

// Columns of the product list and of the overview's counts, as the screens lay them out.
constexpr int kSel = 0;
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

    // Ticks the products of `rows`, each with its count to generate, prints,
    // confirms, and closes the product screen once every label arrived.
    void printProducts(ScreenDriver& driver, const std::vector<std::pair<int, int>>& rows,
                       size_t labels, QStringList& printed) {
        driver.then([] { return visible("F_PreEtiqueta"); },
                    [] { click("F_PreEtiqueta", "B_Pesquisa_Principal"); });
        driver.then([] { return visible("F_PreEtiquetaProduto"); },
                    [] {
                        ScreenDriver::control<QLineEdit>("F_PreEtiquetaProduto", "edtmargem")
                            ->setText("10");
                        click("F_PreEtiquetaProduto", "btnatualizar");
                    });
        driver.then([rows] {
            QAbstractItemModel* list = model("F_PreEtiquetaProduto", "cxGrid1DBTableView1");
            for (auto [row, count] : rows) {
                list->setData(list->index(row, kSel), "1", Qt::EditRole);
                list->setData(list->index(row, kGerar), QString::number(count), Qt::EditRole);
            }
            click("F_PreEtiquetaProduto", "B_Print");
        });
        driver.then([this, labels] { return printer->storedCount() >= labels; },
                    [rows, &printed] {
                        QAbstractItemModel* list =
                            model("F_PreEtiquetaProduto", "cxGrid1DBTableView1");
                        for (auto [row, count] : rows)
                            printed << cell(*list, row, kImpressos);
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
    driver.then(
        [] { return visible("F_PreEtiqueta"); },
        [&port, &generatedBefore] {
            port = ScreenDriver::control<QComboBox>("F_PreEtiqueta", "ComboBox1")->currentText();
            generatedBefore = sumOfCounts(kGeradasHoje);
        });
    printProducts(driver, {{0, 2}, {1, 1}}, 3, printed);
    driver.then([] { return !visible("F_PreEtiquetaProduto"); },
                [&generatedAfter] {
                    generatedAfter = sumOfCounts(kGeradasHoje);
                    click("F_PreEtiqueta", "B_Sair");
                });
    runOverview(driver);

    EXPECT_EQ(port.toStdString(), printer->address());
    EXPECT_EQ(driver.messages,
              QStringList({"Deseja enviar os dados para impressora?", "Impressão finalizada"}));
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
    driver.then([this] { return printer->storedCount() >= 3; },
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

TEST_F(PreEtiquetaEndToEnd, QuantityRowsArePrintedAndMarkedSent) {
    const std::string lastBefore = maxPrelabelId();
    ScreenDriver driver;
    bool printBlockedWhileTyping = false;
    QString status;
    driver.then([] { return visible("F_PreEtiqueta"); },
                [] { click("F_PreEtiqueta", "B_Filtro"); });
    driver.then([] { return visible("F_PreEtiquetaQuantidade"); },
                [&printBlockedWhileTyping] {
                    QAbstractItemModel* rows =
                        model("F_PreEtiquetaQuantidade", "cxGrid1DBTableView1");
                    rows->setData(rows->index(0, 0), "12", Qt::EditRole);
                    printBlockedWhileTyping =
                        !ScreenDriver::control<QToolButton>("F_PreEtiquetaQuantidade", "B_Print")
                             ->isEnabled();
                    rows->setData(rows->index(0, 1), "5", Qt::EditRole);
                    click("F_PreEtiquetaQuantidade", "B_Print");
                });
    driver.then([this] { return printer->storedCount() >= 1; },
                [&status] {
                    status = cell(*model("F_PreEtiquetaQuantidade", "cxGrid1DBTableView1"), 0, 2);
                    click("F_PreEtiquetaQuantidade", "B_Sair");
                });
    driver.then([] { return !visible("F_PreEtiquetaQuantidade"); },
                [] { click("F_PreEtiqueta", "B_Sair"); });
    runOverview(driver);

    EXPECT_TRUE(printBlockedWhileTyping);
    EXPECT_EQ(status, "Enviado");
    EXPECT_EQ(driver.messages,
              QStringList({"Deseja enviar os dados para impressora?", "Impressão finalizada"}));
    ASSERT_TRUE(printer->waitForStored(1, 10s));
    EXPECT_NE(printer->stored(1).find("12"), std::string::npos) << printer->stored(1);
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

    // A second DBSync without new session rows falls back to Portuguese.
    dbSync(0, session->handle(), 0);
    QApplication::processEvents();
    EXPECT_EQ(shown[1]->findChild<QToolButton*>("B_Sair")->text(), "&Sair");
    EXPECT_TRUE(rows("select name from vorna.vorna_session where name like '*BDE*%'").empty());
    for (QWidget* screen : shown)
        screen->close();
}

}  // namespace
