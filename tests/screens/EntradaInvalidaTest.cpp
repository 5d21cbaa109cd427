#include <QComboBox>
#include <QLineEdit>
#include <QTableView>
#include <QToolButton>
#include <QTreeView>

#include "Controles.h"
#include "ImpressaoFinalizada.h"
#include "LibraryFixture.h"
#include "Operador.h"
#include "ScreenDriver.h"

// Every editor of the pre-label screens given what an operator may mistype:
// each text is refused with a message naming the range, nothing is recorded
// or printed, and the editor takes a good number afterwards.
namespace {

constexpr int kGerar = 9;

const QStringList kBadWholeNumbers = {
    "", "   ", "abc", "2,7", "2.7", "-3", "3000000000", "99999999999999999999", "1'", "\"5\""};

using controles::button;
using controles::control;
using controles::visible;

QString range(const char* field, const char* from, const char* to) {
    return QString::fromUtf8("Informe em \"%1\" um número inteiro de %2 a %3!")
        .arg(QString::fromUtf8(field), from, to);
}

// Types each bad text into the grid's current cell, then `good`.
void typeBadThenGood(QAbstractItemView& grid, const QString& good) {
    for (const QString& bad : kBadWholeNumbers)
        operador::reescrever(grid, bad);
    operador::reescrever(grid, good);
}

class EntradaInvalida : public LibraryFixture {
protected:
    int count(const char* table) {
        return std::stoi(rows(std::string("select count(*) from ") + table).at(0));
    }

    void inOverview(ScreenDriver& driver, std::function<void()> act) {
        driver.then([] { return visible("F_PreEtiqueta"); }, std::move(act));
    }

    // Closes the screen once the typing step has returned and the boxes shown
    // so far number `messages`. The driver answers a box from inside the step
    // that opened it, so the count alone can be reached while the step still
    // has keys to press.
    void closeAndRun(ScreenDriver& driver, const char* screen, qsizetype messages) {
        driver.then(
            [this, &driver, messages] { return typed_ && driver.messages.size() >= messages; },
            [screen] { operador::clicar(button(screen, "B_Sair")); });
        driver.then([screen] { return !visible(screen); },
                    [] { operador::clicar(button("F_PreEtiqueta", "B_Sair")); });
        exPreEtiqueta(0, 1);
        EXPECT_TRUE(driver.finished());
    }

    QStringList repeated(const QString& message) {
        QStringList messages;
        for (qsizetype i = 0; i < kBadWholeNumbers.size(); ++i)
            messages << message;
        return messages;
    }

    bool typed_ = false;
};

TEST_F(EntradaInvalida, ProductCountToGenerate) {
    const int prelabels = count("vorna_pcp.pre_etiqueta");
    ScreenDriver driver;
    QString kept, typed;
    inOverview(driver, [] { operador::clicar(button("F_PreEtiqueta", "B_Pesquisa_Principal")); });
    driver.then([] { return visible("F_PreEtiquetaProduto"); },
                [&] {
                    operador::clicar(button("F_PreEtiquetaProduto", "btnatualizar"));
                    auto& grid = control<QTreeView>("F_PreEtiquetaProduto", "cxGrid1");
                    const QModelIndex gerar =
                        grid.model()->index(0, kGerar, grid.model()->index(0, 0));
                    const QString suggested = gerar.data().toString();
                    operador::clicar(grid, gerar);
                    for (const QString& bad : kBadWholeNumbers)
                        operador::reescrever(grid, bad);
                    kept = gerar.data().toString() == suggested ? "kept" : gerar.data().toString();
                    operador::clicar(grid, gerar);
                    operador::reescrever(grid, "0");
                    typed = gerar.data().toString();
                    typed_ = true;
                });
    closeAndRun(driver, "F_PreEtiquetaProduto", kBadWholeNumbers.size());

    EXPECT_EQ(driver.messages, repeated(range("Gerar", "0", "9999")));
    EXPECT_EQ(kept, "kept");
    EXPECT_EQ(typed, "0");
    EXPECT_EQ(count("vorna_pcp.pre_etiqueta"), prelabels);
}

TEST_F(EntradaInvalida, QuantityNumberAndCount) {
    ScreenDriver driver;
    QStringList statuses;
    inOverview(driver, [] { operador::clicar(button("F_PreEtiqueta", "B_Filtro")); });
    driver.then([] { return visible("F_PreEtiquetaQuantidade"); },
                [this] {
                    auto& grid = control<QTableView>("F_PreEtiquetaQuantidade", "cxGrid1");
                    operador::clicar(grid, grid.model()->index(0, 0));
                    typeBadThenGood(grid, "12");
                    typeBadThenGood(grid, "5");
                    operador::clicar(button("F_PreEtiquetaQuantidade", "B_Print"));
                    typed_ = true;
                });
    driver.then([this, &driver] { return typed_ && impressaoTerminou(driver.messages); },
                [&statuses] {
                    auto& grid = control<QTableView>("F_PreEtiquetaQuantidade", "cxGrid1");
                    for (int row = 0; row < grid.model()->rowCount(); ++row)
                        statuses << grid.model()->index(row, 2).data().toString();
                });
    closeAndRun(driver, "F_PreEtiquetaQuantidade", 2 * kBadWholeNumbers.size() + 2);

    EXPECT_EQ(driver.messages,
              repeated(range("Número Peças", "1", "999999999")) +
                  repeated(range("Gerar", "1", "999999")) +
                  QStringList({"Deseja enviar os dados para impressora?", impressaoFinalizada(1)}));
    EXPECT_EQ(statuses, QStringList({"Enviado", QString::fromUtf8("Não enviado")}));
    ASSERT_EQ(printer->storedCount(), 1u);
    EXPECT_NE(printer->stored(1).find("^FD12^FS"), std::string::npos) << printer->stored(1);
    EXPECT_NE(printer->stored(1).find("Quantidade: 5 "), std::string::npos) << printer->stored(1);
}

TEST_F(EntradaInvalida, PiecesAndLabelsOfAPieceRow) {
    const auto pieceRows = [this] {
        return rows(
            "select quantidade_pecas, quantidade_etiquetas from vorna_pcp.produto_pecas"
            " where sequencial_produto = 7 and trunc(data_programacao) = trunc(sysdate)"
            " order by 1");
    };
    ScreenDriver driver;
    std::vector<std::string> whileTyping;
    inOverview(driver, [] {
        auto& lines = control<QComboBox>("F_PreEtiqueta", "DBLookupComboBox1");
        const int line = lines.findText("Linha 03", Qt::MatchStartsWith);
        lines.setCurrentIndex(line);
        emit lines.activated(line);
        operador::clicar(button("F_PreEtiqueta", "B_Pesquisa_Principal"));
    });
    driver.then([] { return visible("F_PreEtiquetaProduto"); },
                [&] {
                    operador::clicar(button("F_PreEtiquetaProduto", "btnatualizar"));
                    operador::clicar(button("F_PreEtiquetaProduto", "btnAdicionar"));
                    auto& grid = control<QTableView>("F_PreEtiquetaProduto", "grd_QtdePecas");
                    typeBadThenGood(grid, "3");
                    whileTyping = pieceRows();
                    typeBadThenGood(grid, "2");
                    typed_ = true;
                });
    closeAndRun(driver, "F_PreEtiquetaProduto", 2 * kBadWholeNumbers.size());

    EXPECT_EQ(driver.messages,
              repeated(range("Peças", "1", "999999")) + repeated(range("Etiquetas", "0", "9999")));
    EXPECT_EQ(whileTyping, std::vector<std::string>({"4|0", "6|0"}));
    EXPECT_EQ(pieceRows(), std::vector<std::string>({"3|2", "4|0", "6|0"}));
}

TEST_F(EntradaInvalida, Margin) {
    const QString empty = "Preencher margem com valor numérico!";
    const QString number = "Preencher margem com valor numérico de 0 a 999!";
    ScreenDriver driver;
    int listed = 0;
    inOverview(driver, [] { operador::clicar(button("F_PreEtiqueta", "B_Pesquisa_Principal")); });
    driver.then([] { return visible("F_PreEtiquetaProduto"); },
                [this, &listed] {
                    auto& margin = control<QLineEdit>("F_PreEtiquetaProduto", "edtmargem");
                    for (const char* bad : {"", "   ", "dez", "-3", "1000", "3000000000", "1e400",
                                            "nan", "1'", "\"5\"", "2.5"}) {
                        operador::clicar(margin);
                        operador::tecla(Qt::Key_A, Qt::ControlModifier);
                        operador::tecla(Qt::Key_Backspace);
                        operador::digitar(bad);
                        operador::clicar(button("F_PreEtiquetaProduto", "btnatualizar"));
                    }
                    operador::clicar(margin);
                    operador::tecla(Qt::Key_A, Qt::ControlModifier);
                    operador::digitar("12,5");
                    operador::clicar(button("F_PreEtiquetaProduto", "btnatualizar"));
                    listed =
                        control<QTreeView>("F_PreEtiquetaProduto", "cxGrid1").model()->rowCount();
                    typed_ = true;
                });
    closeAndRun(driver, "F_PreEtiquetaProduto", 11);

    EXPECT_EQ(driver.messages, QStringList({empty, empty, number, number, number, number, number,
                                            number, number, number, number}));
    EXPECT_GT(listed, 0);
}

}  // namespace
