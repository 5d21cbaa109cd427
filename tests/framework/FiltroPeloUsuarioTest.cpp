#include <gtest/gtest.h>

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <optional>

#include "ProdutosScreen.h"
#include "WidgetTestSupport.h"
#include "framework/HandlerGuard.h"
#include "framework/MessageBoxService.h"
#include "framework/TF_FiltroGlobal2.h"

using framework::TF_FiltroGlobal2;

namespace {

enum Column { kConector, kCampo, kOperador, kValor1, kValor2 };

const std::string kCriteriaError = "Erro no Critério de Seleção!";

// A person at the open filter dialog: clicks and keys on its visible widgets.
class FilterUser {
public:
    explicit FilterUser(QWidget& modal)
        : dialog(dynamic_cast<TF_FiltroGlobal2&>(modal)), grid(*dialog.DBCtrlGrid1) {
        activate(dialog);
    }
    // Waits for the window system to make the window active and lets every
    // activation still queued arrive, so that no late one takes the keys away.
    static void activate(QWidget& window) {
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        QCoreApplication::processEvents();
        EXPECT_EQ(QApplication::activeWindow(), &window);
    }

    void plus() { QTest::mouseClick(dialog.B_Inserir, Qt::LeftButton); }
    void minus() { QTest::mouseClick(dialog.B_Excluir, Qt::LeftButton); }
    void ok() { QTest::mouseClick(dialog.B_OK, Qt::LeftButton); }
    void cancel() { QTest::mouseClick(dialog.B_Cancela, Qt::LeftButton); }

    void click(int row, int column) {
        moveTo(row, column);
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, at(row, column));
        QCoreApplication::processEvents();
    }
    // As the window system reports one: press, release, double click, release.
    void doubleClick(int row, int column) {
        moveTo(row, column);
        QWidget* viewport = grid.viewport();
        QTest::mouseClick(viewport, Qt::LeftButton, {}, at(row, column));
        QTest::mouseDClick(viewport, Qt::LeftButton, {}, at(row, column));
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, at(row, column));
        QCoreApplication::processEvents();
    }
    // The grid hands an editor's value over on its next turn of the event loop.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        QTest::keyClick(focus(), key, modifiers);
        QCoreApplication::processEvents();
    }
    void type(const QString& text) { QTest::keyClicks(focus(), text); }
    // Replaces the text of the value box in focus.
    void retype(const QString& text) {
        press(Qt::Key_A, Qt::ControlModifier);
        press(Qt::Key_Delete);
        type(text);
    }
    // Picks an entry of the drop-down in focus with the keyboard.
    void choose(const QString& entry) {
        auto* combo = qobject_cast<QComboBox*>(focus());
        ASSERT_NE(combo, nullptr) << "no drop-down has the focus for " << entry.toStdString();
        const int target = combo->findText(entry);
        ASSERT_GE(target, 0) << entry.toStdString();
        press(Qt::Key_Home);
        for (int i = 0; i < target; ++i)
            press(Qt::Key_Down);
    }
    // Opens the drop-down's list, walks it with the arrow keys and takes the entry with Enter.
    void chooseFromList(const QString& entry) {
        auto* combo = qobject_cast<QComboBox*>(focus());
        ASSERT_NE(combo, nullptr) << "no drop-down has the focus for " << entry.toStdString();
        press(Qt::Key_F4);
        QWidget* list = QApplication::focusWidget();
        ASSERT_TRUE(combo->view()->isVisible());
        const int steps = combo->findText(entry) - combo->currentIndex();
        for (int i = 0; i < std::abs(steps); ++i)
            QTest::keyClick(list, steps > 0 ? Qt::Key_Down : Qt::Key_Up);
        QTest::keyClick(list, Qt::Key_Return);
        EXPECT_EQ(combo->currentText(), entry);
    }

    QString cell(int row, int column) const {
        return grid.model()->index(row, column).data().toString().trimmed();
    }
    QWidget* focus() const { return QApplication::focusWidget(); }
    bool editing() const { return qobject_cast<QLineEdit*>(focus()) != nullptr; }

    // Fills a new row from the keyboard: the field, the operator and the values.
    void fillRow(const QString& field, const QString& op, const QString& value1,
                 const std::optional<QString>& value2 = std::nullopt) {
        plus();
        press(Qt::Key_F2);
        choose(field);
        press(Qt::Key_Tab);
        choose(op);
        press(Qt::Key_Tab);
        type(value1);
        if (value2) {
            press(Qt::Key_Tab);
            type(*value2);
        }
        press(Qt::Key_Return);
    }

    TF_FiltroGlobal2& dialog;
    QTableView& grid;

private:
    void moveTo(int row, int column) {
        const QPoint point = at(row, column);
        QMouseEvent move(QEvent::MouseMove, point, grid.viewport()->mapToGlobal(point),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(grid.viewport(), &move);
    }
    QPoint at(int row, int column) const {
        return grid.visualRect(grid.model()->index(row, column)).center();
    }
};

class FiltroPeloUsuario : public ::testing::Test {
protected:
    void SetUp() override {
        framework::setMessageAnswerer([this](const framework::MessageRequest& request) {
            messages.push_back(request.text.toStdString());
            return framework::mrOk;
        });
        framework::installErrorHandler(
            [this](const std::exception& error) { errors.push_back(error.what()); });
    }
    void TearDown() override {
        framework::setMessageAnswerer(nullptr);
        framework::installErrorHandler(nullptr);
    }

    // Clicks "&Filtro" on the screen and lets `work` fill the dialog; a dialog
    // that `work` left open is cancelled, so a failed step cannot hang the test.
    static void filter(TF_Produtos& screen, const std::function<void(FilterUser&)>& work) {
        FilterUser::activate(screen);
        auto step = whenModalOpens([&work](QWidget& modal) {
            FilterUser user(modal);
            work(user);
            if (user.dialog.isVisible())
                user.dialog.reject();
        });
        QTest::mouseClick(screen.B_Filtro, Qt::LeftButton);
    }
    static std::vector<std::string> codes(TF_Produtos& screen) {
        std::vector<std::string> found;
        auto& rows = screen.MainTable;
        for (rows.first(); !rows.eof(); rows.next())
            found.push_back(rows.fieldByName("CODIGO_PRODUTO").asString());
        return found;
    }
    static std::vector<std::string> criteria(TF_Produtos& screen) {
        const auto& lines = screen.MainTable.sql().lines();
        const auto where = std::find(lines.begin(), lines.end(), "WHERE ");
        const auto order = std::find(lines.begin(), lines.end(), "/* Clausula ORDER BY */");
        return where < order ? std::vector<std::string>(where + 1, order)
                             : std::vector<std::string>();
    }

    DemoDataModule data;
    std::vector<std::string> messages;
    std::vector<std::string> errors;
};

}  // namespace

TEST_F(FiltroPeloUsuario, RowFilledFromTheKeyboard) {
    TF_Produtos screen;
    screen.show();
    filter(screen, [](FilterUser& user) {
        user.plus();
        EXPECT_EQ(user.grid.currentIndex(), user.grid.model()->index(0, kCampo));
        EXPECT_FALSE(qobject_cast<QComboBox*>(user.focus())) << "no drop-down opens by itself";
        user.press(Qt::Key_F2);
        user.choose("PESO_LIQUIDO");
        user.press(Qt::Key_Tab);
        user.choose("MAIOR");
        user.press(Qt::Key_Tab);
        ASSERT_TRUE(user.editing());
        user.type("1,3");
        user.press(Qt::Key_Return);
        EXPECT_EQ(user.cell(0, kConector), "E");
        EXPECT_EQ(user.cell(0, kCampo), "PESO_LIQUIDO");
        EXPECT_EQ(user.cell(0, kOperador), "MAIOR");
        EXPECT_EQ(user.cell(0, kValor1), "1,3");
        user.ok();
    });
    EXPECT_EQ(criteria(screen), std::vector<std::string>{"  \"PESO_LIQUIDO\" > 1.3"});
    EXPECT_EQ(codes(screen), (std::vector<std::string>{"10002", "10003", "10010", "10011", "20001",
                                                       "30001", "30002"}));
    EXPECT_TRUE(messages.empty());
}

TEST_F(FiltroPeloUsuario, RowsFilledWithTheMouseAndTheDropDownLists) {
    TF_Produtos screen;
    screen.show();
    filter(screen, [](FilterUser& user) {
        user.plus();
        user.click(0, kCampo);
        user.chooseFromList("CODIGO_PRODUTO");
        user.doubleClick(0, kValor1);
        ASSERT_TRUE(user.editing());
        user.type("10001");
        user.plus();
        EXPECT_EQ(user.cell(0, kValor1), "10001") << "the open box handed its value over";
        user.click(1, kConector);
        user.chooseFromList("OU");
        user.click(1, kCampo);
        user.choose("CODIGO_PRODUTO");
        user.click(1, kValor1);
        ASSERT_TRUE(user.editing());
        user.type("20001");
        user.ok();
    });
    EXPECT_EQ(criteria(screen), (std::vector<std::string>{"  \"CODIGO_PRODUTO\" = '10001'",
                                                          "OR  \"CODIGO_PRODUTO\" = '20001'"}));
    EXPECT_EQ(codes(screen), (std::vector<std::string>{"10001", "20001"}));
}

TEST_F(FiltroPeloUsuario, RememberedRowTakesSeveralEdits) {
    TF_Produtos screen;
    screen.show();
    filter(screen, [](FilterUser& user) {
        user.fillRow("CODIGO_PRODUTO", "IGUAL", "10001");
        user.ok();
    });
    ASSERT_EQ(codes(screen), std::vector<std::string>{"10001"});
    filter(screen, [](FilterUser& user) {
        ASSERT_EQ(user.cell(0, kValor1), "10001");
        user.click(0, kCampo);
        user.choose("PESO_LIQUIDO");
        user.press(Qt::Key_Tab);
        user.choose("MENOR");
        user.press(Qt::Key_Tab);
        user.retype("2");
        user.press(Qt::Key_Tab);
        user.click(0, kOperador);
        user.choose("MENOR IGUAL");
        user.press(Qt::Key_Return);
        user.doubleClick(0, kValor1);
        user.retype("1,2");
        user.press(Qt::Key_Return);
        user.ok();
    });
    EXPECT_EQ(criteria(screen), std::vector<std::string>{"  \"PESO_LIQUIDO\" <= 1.2"});
    EXPECT_EQ(codes(screen), (std::vector<std::string>{"10001", "20002", "20003"}));
}

TEST_F(FiltroPeloUsuario, SecondValueOnlyForEntreAndNoValueForNulo) {
    TF_Produtos screen;
    screen.show();
    filter(screen, [](FilterUser& user) {
        user.fillRow("PESO_LIQUIDO", "ENTRE", "1", "1,5");
        user.plus();
        user.click(1, kOperador);
        user.choose("NULO");
        user.press(Qt::Key_Return);
        user.click(1, kValor1);
        EXPECT_FALSE(user.editing()) << "NULO takes no value";
        user.click(1, kValor2);
        EXPECT_FALSE(user.editing()) << "only ENTRE takes a second value";
        EXPECT_EQ(user.grid.viewport()->cursor().shape(), Qt::ForbiddenCursor);
        user.click(1, kConector);
        user.choose("OU");
        user.press(Qt::Key_Return);
        user.ok();
    });
    EXPECT_EQ(criteria(screen), (std::vector<std::string>{"  \"PESO_LIQUIDO\" BETWEEN 1 AND 1.5",
                                                          "OR  \"SEQUENCIAL_PRODUTO\" IS NULL "}));
    EXPECT_EQ(codes(screen), (std::vector<std::string>{"10001", "20002", "30002"}));
}

TEST_F(FiltroPeloUsuario, DropDownsKeepAListedEntryWhateverIsTyped) {
    TF_Produtos screen;
    screen.show();
    filter(screen, [](FilterUser& user) {
        user.plus();
        for (int column : {kConector, kCampo, kOperador}) {
            const QString before = user.cell(0, column);
            user.click(0, column);
            user.type("zz9'/*\"");
            user.press(Qt::Key_Return);
            EXPECT_EQ(user.cell(0, column), before) << column;
        }
        user.click(0, kValor1);
        user.type("3");
        user.ok();
    });
    EXPECT_EQ(criteria(screen), std::vector<std::string>{"  \"SEQUENCIAL_PRODUTO\" = 3"});
}

// Decimals written with the regional comma can be listed with ";".
TEST_F(FiltroPeloUsuario, ListsOfDecimals) {
    struct Case {
        const char* field;
        const char* list;
        std::string line;
        std::vector<std::string> codes;
    };
    const Case cases[] = {
        {"PESO_LIQUIDO", "1,5; 4,5", "  \"PESO_LIQUIDO\" IN (1.5,4.5)", {"10002", "30002"}},
        {"PESO_LIQUIDO", "1,5", "  \"PESO_LIQUIDO\" IN (1,5)", {"20002"}},
        {"PESO_LIQUIDO", " 0,8 ;1,2; ", "", {}},
        {"PESO_LIQUIDO", "1,5; abc", "", {}},
        {"CODIGO_PRODUTO",
         "10001; 20001",
         "  \"CODIGO_PRODUTO\" IN ('10001','20001')",
         {"10001", "20001"}},
        {"CODIGO_PRODUTO",
         "10001,20001",
         "  \"CODIGO_PRODUTO\" IN ('10001','20001')",
         {"10001", "20001"}},
    };
    for (const Case& c : cases) {
        messages.clear();
        TF_Produtos screen;
        screen.show();
        filter(screen, [&c](FilterUser& user) {
            user.fillRow(c.field, "DENTRO", c.list);
            user.ok();
        });
        if (c.line.empty()) {
            EXPECT_EQ(messages, std::vector<std::string>{kCriteriaError}) << c.list;
            EXPECT_EQ(screen.MainTable.sql().lines(), TF_Produtos::defaultStatement());
            EXPECT_EQ(screen.MainTable.recordCount(), 10);
        } else {
            EXPECT_EQ(criteria(screen), std::vector<std::string>{c.line}) << c.list;
            EXPECT_EQ(codes(screen), c.codes) << c.list;
            EXPECT_TRUE(messages.empty()) << c.list;
        }
    }
}

// A value that holds a marker's text is a literal: the next filter and the
// title sorting find the statement's own markers.
TEST_F(FiltroPeloUsuario, MarkerTextTypedAsAValue) {
    for (const char* marker : {"/* Clausula WHERE */", "/* Clausula ORDER BY */"}) {
        TF_Produtos screen({"SELECT SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, PESO_LIQUIDO",
                            "  FROM VORNA_VEN.PRODUTO"});
        screen.show();
        filter(screen, [marker](FilterUser& user) {
            user.fillRow("DESCRICAO", "DIFERENTE", marker);
            user.ok();
        });
        const std::vector<std::string> filtered = screen.MainTable.sql().lines();
        EXPECT_EQ(filtered.back(), std::string("  \"DESCRICAO\" <> '") + marker + "'");
        EXPECT_EQ(screen.MainTable.recordCount(), 10);

        filter(screen, [](FilterUser& user) { user.ok(); });
        EXPECT_EQ(screen.MainTable.sql().lines(), filtered) << marker;
        EXPECT_EQ(screen.MainTable.recordCount(), 10) << marker;

        QHeaderView* titles = screen.Grid->horizontalHeader();
        QTest::mouseClick(titles->viewport(), Qt::LeftButton, {},
                          QPoint(titles->sectionViewportPosition(1) + 5, titles->height() / 2));
        EXPECT_EQ(screen.MainTable.sql().lines(),
                  (std::vector<std::string>{filtered[0], filtered[1], filtered[2], filtered[3],
                                            filtered[4], "/* Clausula ORDER BY */",
                                            "ORDER BY \"CODIGO_PRODUTO\""}));
        EXPECT_TRUE(screen.MainTable.active()) << marker;
        EXPECT_EQ(codes(screen).front(), "10001");

        filter(screen, [](FilterUser& user) {
            user.click(0, kValor1);
            user.minus();
            user.ok();
        });
        EXPECT_EQ(screen.MainTable.sql().lines(),
                  (std::vector<std::string>{filtered[0], filtered[1], "/* Clausula ORDER BY */",
                                            "ORDER BY \"CODIGO_PRODUTO\""}));
        EXPECT_EQ(screen.MainTable.recordCount(), 10);
    }
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(errors.empty());
}

// Every value box given what a user may type: a literal of the field's type
// or the dialog's message, never a changed statement; the screen filters
// normally afterwards.
TEST_F(FiltroPeloUsuario, BadInputInTheValueBoxes) {
    struct Case {
        const char* field;
        const char* op;
        QString value1;
        std::optional<QString> value2;
        std::string line;  // empty: refused with the criteria message
    };
    const Case cases[] = {
        {"DESCRICAO", "IGUAL", "", {}, "  \"DESCRICAO\" = ''"},
        {"DESCRICAO", "IGUAL", "   ", {}, "  \"DESCRICAO\" = ''"},
        {"DESCRICAO", "IGUAL", "'", {}, "  \"DESCRICAO\" = ''''"},
        {"DESCRICAO", "IGUAL", "\"x\"", {}, "  \"DESCRICAO\" = '\"x\"'"},
        {"DESCRICAO", "INICIADO", "x' OR '1'='1", {}, "  \"DESCRICAO\" LIKE 'x'' OR ''1''=''1%'"},
        {"DESCRICAO", "ENTRE", "a", "*/ --", "  \"DESCRICAO\" BETWEEN 'a' AND '*/ --'"},
        {"PESO_LIQUIDO", "IGUAL", "", {}, ""},
        {"PESO_LIQUIDO", "IGUAL", "   ", {}, ""},
        {"PESO_LIQUIDO", "IGUAL", "abc", {}, ""},
        {"PESO_LIQUIDO", "IGUAL", "1.5", {}, ""},
        {"PESO_LIQUIDO", "IGUAL", "1,5", {}, "  \"PESO_LIQUIDO\" = 1.5"},
        {"PESO_LIQUIDO", "MAIOR", "-3", {}, "  \"PESO_LIQUIDO\" > -3"},
        {"PESO_LIQUIDO",
         "MENOR",
         "+12345678901234567,25",
         {},
         "  \"PESO_LIQUIDO\" < 12345678901234567.25"},
        {"PESO_LIQUIDO", "IGUAL", "1e999", {}, ""},
        {"PESO_LIQUIDO", "IGUAL", "--1", {}, ""},
        {"PESO_LIQUIDO", "IGUAL", "1 OR 1=1", {}, ""},
        {"PESO_LIQUIDO", "IGUAL", "/* Clausula WHERE */", {}, ""},
        {"PESO_LIQUIDO", "IGUAL", "'1'", {}, ""},
        {"PESO_LIQUIDO", "ENTRE", "1", "", ""},
        {"PESO_LIQUIDO", "ENTRE", "1", "2'", ""},
        {"PESO_LIQUIDO", "DENTRO", "1;;2", {}, ""},
        {"PESO_LIQUIDO", "CONTENDO", "1", {}, ""},
    };
    for (const Case& c : cases) {
        messages.clear();
        TF_Produtos screen;
        screen.show();
        filter(screen, [&c](FilterUser& user) {
            user.fillRow(c.field, c.op, c.value1, c.value2);
            user.ok();
        });
        const std::string label = std::string(c.op) + " " + c.value1.toStdString();
        EXPECT_TRUE(screen.MainTable.active()) << label;
        if (c.line.empty()) {
            EXPECT_EQ(messages, std::vector<std::string>{kCriteriaError}) << label;
            EXPECT_EQ(screen.MainTable.sql().lines(), TF_Produtos::defaultStatement()) << label;
            EXPECT_EQ(screen.MainTable.recordCount(), 10) << label;
        } else {
            EXPECT_TRUE(messages.empty()) << label;
            EXPECT_EQ(criteria(screen), std::vector<std::string>{c.line}) << label;
        }
        filter(screen, [](FilterUser& user) {
            while (user.grid.model()->rowCount() > 0)
                user.minus();
            user.fillRow("CODIGO_PRODUTO", "IGUAL", "20002");
            user.ok();
        });
        EXPECT_EQ(codes(screen), std::vector<std::string>{"20002"}) << "usable after " << label;
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(FiltroPeloUsuario, DateThatIsNoDateEndsTheRunWithItsMessage) {
    const std::vector<std::string> statement = {
        "SELECT ID_TABELA_PCP, DATA_PROGRAMACAO FROM VORNA_PCP.TABELA_PCP", "/* Clausula WHERE */"};
    for (const QString& value :
         {QString(""), QString("abc"), QString("31/02/2026"), QString("'01/01/2026'")}) {
        messages.clear();
        TF_Produtos screen(statement);
        screen.show();
        filter(screen, [&value](FilterUser& user) {
            user.fillRow("DATA_PROGRAMACAO", "IGUAL", value);
            user.ok();
        });
        EXPECT_EQ(messages,
                  std::vector<std::string>{"Data Inválida!\n\rFormato válido : DD/MM/AAAA"})
            << value.toStdString();
        EXPECT_EQ(screen.MainTable.sql().lines(), statement);
        EXPECT_TRUE(screen.MainTable.active());
    }
    EXPECT_TRUE(errors.empty());
}
