#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "db/Exceptions.h"
#include "framework/GridLocalizer.h"
#include "framework/GridTableView.h"

using framework::cxLocalizer;

namespace {

class GridLocalizer : public ::testing::Test {
protected:
    void TearDown() override { cxLocalizer() = framework::TcxLocalizer(); }
    void write(const QByteArray& content) {
        QFile file(folder.filePath("traducaodevexpress.ini"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    QTemporaryDir folder;
};

}  // namespace

TEST_F(GridLocalizer, WithoutTheFileItStaysInactive) {
    framework::DataModuleCreate(folder.path());
    EXPECT_FALSE(cxLocalizer().Active());
    EXPECT_EQ(framework::GridTableView::noDataText(), "<No data to display>");
}

TEST_F(GridLocalizer, SelectsTheSecondLanguageOfTheFile) {
    write(
        "; grid texts\n"
        "[English]\nscxGridNoDataInfoText=<No data to display>\n"
        "[Portuguese]\nscxGridNoDataInfoText=<Sem dados para exibir>\n"
        "scxGridGroupByBoxCaption=Arraste um cabeçalho de coluna aqui\n"
        "[Spanish]\nscxGridNoDataInfoText=<Sin datos>\n");
    framework::DataModuleCreate(folder.path());
    EXPECT_TRUE(cxLocalizer().Active());
    EXPECT_EQ(cxLocalizer().Languages(), QStringList({"English", "Portuguese", "Spanish"}));
    EXPECT_EQ(cxLocalizer().LanguageIndex(), 1);
    EXPECT_EQ(framework::GridTableView::noDataText(), "<Sem dados para exibir>");
    EXPECT_EQ(cxLocalizer().text("scxGridGroupByBoxCaption", "Drag"),
              "Arraste um cabeçalho de coluna aqui");
    EXPECT_EQ(cxLocalizer().text("cxSDateEditToday", "Today"), "Today");
}

TEST_F(GridLocalizer, SingleLanguageIsTakenAndAnEmptyFileGivesNone) {
    write("[Portuguese]\nscxGridNoDataInfoText=<Sem dados>\n");
    framework::DataModuleCreate(folder.path());
    EXPECT_EQ(framework::GridTableView::noDataText(), "<Sem dados>");
    write("");
    framework::DataModuleCreate(folder.path());
    EXPECT_EQ(cxLocalizer().LanguageIndex(), -1);
    EXPECT_EQ(framework::GridTableView::noDataText(), "<No data to display>");
}

TEST_F(GridLocalizer, UnreadableFileIsAnError) {
    EXPECT_THROW(cxLocalizer().LoadFromFile(folder.filePath("missing.ini")), db::GeneralError);
    QDir(folder.path()).mkdir("traducaodevexpress.ini");
    EXPECT_THROW(framework::DataModuleCreate(folder.path()), db::GeneralError);
}
