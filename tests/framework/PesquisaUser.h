#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <functional>

#include "WidgetTestSupport.h"

// Types `text` into `widget` key by key; a letter beyond ASCII (an accented
// one) arrives as a keyboard layout delivers it, as a key with its text.
inline void typeText(QWidget* widget, const QString& text) {
    for (const QChar c : text) {
        if (c.unicode() < 0x80)
            QTest::keyClick(widget, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// A person at an open search dialog: keys and clicks on its visible widgets.
class PesquisaUser {
public:
    PesquisaUser(QWidget& dialog, QTableView& grid) : dialog(dialog), grid(grid) {
        dialog.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
        QCoreApplication::processEvents();
    }

    QLineEdit& searchBox() const { return *dialog.findChild<QLineEdit*>("Edit_Pesquisa"); }
    QToolButton& button(const char* name) const {
        auto* found = dialog.findChild<QToolButton*>(name);
        EXPECT_NE(found, nullptr) << name;
        return *found;
    }

    void click(const char* buttonName) {
        QTest::mouseClick(&button(buttonName), Qt::LeftButton);
        QCoreApplication::processEvents();
    }
    // Types into the search box after clicking into it, replacing its text.
    void typeSearch(const QString& text) {
        QTest::mouseClick(&searchBox(), Qt::LeftButton);
        QTest::keyClick(&searchBox(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(&searchBox(), Qt::Key_Delete);
        typeText(&searchBox(), text);
    }
    void press(Qt::Key key) {
        QTest::keyClick(QApplication::focusWidget(), key);
        QCoreApplication::processEvents();
    }
    // Picks an entry of a drop-down with the keyboard, as a person tabbing to it.
    void choose(const char* comboName, const QString& entry) {
        auto* combo = dialog.findChild<QComboBox*>(comboName);
        ASSERT_NE(combo, nullptr) << comboName;
        const int target = combo->findText(entry);
        ASSERT_GE(target, 0) << entry.toStdString();
        combo->setFocus();
        QTest::keyClick(combo, Qt::Key_Home);
        for (int i = 0; i < target; ++i)
            QTest::keyClick(combo, Qt::Key_Down);
        ASSERT_EQ(combo->currentText(), entry);
    }
    void clickWidget(const char* name) {
        auto* widget = dialog.findChild<QWidget*>(name);
        ASSERT_NE(widget, nullptr) << name;
        QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(8, widget->height() / 2));
        QCoreApplication::processEvents();
    }
    void clickTitle(int column) {
        QHeaderView* header = grid.horizontalHeader();
        const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                        header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
        QCoreApplication::processEvents();
    }
    QPoint cellAt(int row, int column) const {
        return grid.visualRect(grid.model()->index(row, column)).center();
    }
    void clickCell(int row, int column) {
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cellAt(row, column));
        QCoreApplication::processEvents();
    }
    // As the window system reports one: press, release, double click, release.
    void doubleClickCell(int row, int column) {
        const QPoint at = cellAt(row, column);
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(grid.viewport(), Qt::LeftButton, {}, at);
        QCoreApplication::processEvents();
    }
    // Enter with the focus on the grid.
    void enterInGrid() {
        grid.setFocus();
        QTest::keyClick(&grid, Qt::Key_Return);
        QCoreApplication::processEvents();
    }

    // The texts of one column of the rows shown.
    std::vector<std::string> column(int index) const {
        std::vector<std::string> texts;
        for (int row = 0; row < grid.model()->rowCount(); ++row)
            texts.push_back(grid.model()->index(row, index).data().toString().toStdString());
        return texts;
    }
    int columnOf(const QString& title) const {
        for (int i = 0; i < grid.model()->columnCount(); ++i) {
            if (grid.model()->headerData(i, Qt::Horizontal).toString() == title)
                return i;
        }
        ADD_FAILURE() << "no column " << title.toStdString();
        return -1;
    }

    QWidget& dialog;
    QTableView& grid;
};

// Runs `work` on the search dialog once it shows modally; a dialog the steps
// left open is cancelled, so a failed step cannot hang the test.
template <typename Dialog>
std::unique_ptr<ModalAnswer> whenSearchOpens(Dialog& dialog, QTableView& grid,
                                             std::function<void(PesquisaUser&)> work) {
    return whenModalOpens([&dialog, &grid, work](QWidget&) {
        PesquisaUser user(dialog, grid);
        work(user);
        if (dialog.isVisible())
            dialog.reject();
    });
}
