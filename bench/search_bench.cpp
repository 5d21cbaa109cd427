// A word search of the field-search dialog over 100,000 products, on the
// offscreen platform: the user types a part of a description and presses
// Enter in the search box. Prints the time from Enter until the rows are
// shown (the median of several searches) and the rows shown.
//
// Runs on a plant of its own, grown in a temporary folder from plantdb's
// schema and demo data.

#include <sqlite3.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "db/DateTimeText.h"
#include "framework/DBGrid.h"
#include "framework/PainelPesquisa.h"
#include "framework/TF_PesquisaGlobal2.h"
#include "host/DataModuleLibrary.h"
#include "plant/DemoData.h"
#include "plant/PlantSchema.h"
#include "plant/PlantServerObjects.h"
#include "plant/RolePassword.h"
#include "plant/SqliteStatement.h"

namespace {

constexpr int kProducts = 100'000;
constexpr int kSearches = 7;
constexpr double kLimitMs = 200;
constexpr const char* kRolePassword = "BENCH2026";

QString growPlant(const QString& folder) {
    const QString path = folder + "/plant.db";
    sqlite3* db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    plant::createOrUpgradePlantSchema(db);
    plant::loadDemoData(db, db::encodeDate(2026, 12, 15));
    plant::setRolePassword(db, "VORNA_USER", kRolePassword);
    plant::execSql(db, "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                           std::to_string(kProducts) +
                           ") INSERT INTO PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, "
                           "ID_GRUPO, CODIGO_UNIDADE_MEDIDA, PESO_LIQUIDO) "
                           "SELECT 1000 + i, 'G' || i, 'Corte ' || i || ' bovino resfriado', "
                           "1 + i % 4, 'KG', 1 + i % 20 FROM n");
    sqlite3_close(db);
    plant::registerPlantServerObjects();
    return path;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QTemporaryDir work;
    host::DeploymentSettings settings;
    settings.serverName = growPlant(work.path());
    settings.userName = "VORNA";
    settings.rolePassword = kRolePassword;
    host::TDataModule_Library module(settings);

    framework::TF_PesquisaGlobal2 dialog;
    std::vector<double> times;
    int rowsShown = 0;
    QTimer::singleShot(0, &dialog, [&] {
        QLineEdit* box = dialog.Panel_Pesquisa->Edit_Pesquisa;
        QTest::keyClicks(box, "corte 4242");
        for (int i = 0; i < kSearches; ++i) {
            QElapsedTimer clock;
            clock.start();
            QTest::keyClick(box, Qt::Key_Return);
            QCoreApplication::processEvents();
            times.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
            box->setFocus();
        }
        rowsShown = dialog.DBGrid1->model()->rowCount();
        dialog.reject();
    });
    dialog.Open("SELECT CODIGO_PRODUTO, DESCRICAO, PESO_LIQUIDO FROM VORNA_VEN.PRODUTO", 1, 2, 1,
                framework::pgStyle::pgWordSearch);

    std::sort(times.begin(), times.end());
    const double median = times.empty() ? 0 : times[times.size() / 2];
    std::printf("search ms: %.0f\n", median);
    std::printf("rows shown: %d\n", rowsShown);
    std::printf("%s (limit %.0f ms)\n", median <= kLimitMs ? "ok" : "OVER", kLimitMs);
    return 0;
}
