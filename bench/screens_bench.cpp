// From "&Imprimir" confirmed for 50 products of 20 pre-labels each until the
// capture printer has received and confirmed the last label, through the loaded library on
// the offscreen platform. Prints the labels per second and the longest time
// the event loop could not run between the click and "Impressão finalizada".
//
// Without an argument it runs on a fresh demo plant with settings of its own,
// both in a temporary folder; with one, on a copy of that plant file (plantdb
// init FILE --demo --prelabels N), which stays as it was, and the deployment
// settings, whose role password opens it as plantdb's demo took it. With
// --postgresql [PRELABELS] it runs on a demo plant with PRELABELS pre-labels
// more on a PostgreSQL server it starts and stops itself.

#include <dlfcn.h>
#include <sqlite3.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTimer>
#include <QToolButton>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>

#include "BenchServer.h"
#include "CapturePrinter.h"
#include "HostSession.h"
#include "PostgresServer.h"
#include "ScreenDriver.h"
#include "db/DateTimeText.h"
#include "db/RegionalSettings.h"
#include "db/postgres/NativeSession.h"
#include "host/DeploymentSettings.h"
#include "plant/PlantTableSchemas.h"

namespace {

constexpr int kProducts = 50;
constexpr int kLabelsEach = 20;
// Ids of the bench's programme, far above the demo's.
constexpr int kBenchTable = 99001;
constexpr int kBenchOrder = 990011;
constexpr int kFirstBenchProduct = 90001;
constexpr const char* kOwnRolePassword = "BENCH2026";

void exec(sqlite3* raw, const std::string& sql) {
    char* error = nullptr;
    if (sqlite3_exec(raw, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        std::cerr << "bench data: " << (error ? error : "") << "\n";
        std::exit(1);
    }
}

// Today's programme of line 1 with the bench's products, 20 boxes each, so
// a plant made on another day serves as well: the statements with each table
// named by `table` and today written as `day`.
template <class TableName>
std::vector<std::string> benchProgramme(TableName table, const std::string& day) {
    const std::string id = std::to_string(kBenchTable);
    std::vector<std::string> statements{
        "INSERT INTO " + table("TABELA_PCP") +
            " (ID_TABELA_PCP, CODIGO_EMPRESA, ID_LINHA_PRODUCAO, ID_FAMILIA, "
            "DATA_PROGRAMACAO, DATA_CRIACAO, PRIORIDADE) "
            "SELECT " +
            id + ", CODIGO_EMPRESA, 1, (SELECT MIN(ID_FAMILIA) FROM " + table("FAMILIA") + "), " +
            day + ", " + day + ", 1 FROM " + table("LINHA_PRODUCAO") +
            " WHERE ID_LINHA_PRODUCAO = 1",
        "INSERT INTO " + table("ORDEM_PRODUCAO") +
            " (ID_ORDEM_PRODUCAO, ID_TABELA_PCP, SEQUENCIAL_PRODUTO) "
            "VALUES (" +
            std::to_string(kBenchOrder) + ", " + id + ", 1)"};
    for (int i = 0; i < kProducts; ++i) {
        const std::string seq = std::to_string(kFirstBenchProduct + i);
        statements.push_back("INSERT INTO " + table("PRODUTO") +
                             " (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, ID_GRUPO, "
                             "PESO_LIQUIDO) SELECT " +
                             seq + ", 'B" + seq + "', 'Produto " + seq + "', ID_GRUPO, 1 FROM " +
                             table("PRODUTO") + " WHERE SEQUENCIAL_PRODUTO = 1");
        statements.push_back("INSERT INTO " + table("ITEM_TABELA_PCP") +
                             " (ID_ITEM_TABELA_PCP, ID_TABELA_PCP, SEQUENCIAL_PRODUTO, "
                             "QUANTIDADE_PRODUZIR, TIPO_UNIDADE_MEDIDA, TOLERANCIA, SITUACAO, "
                             "QUANTIDADE_PRODUZIDA, FATOR_RASTREABILIDADE_DESOSSA) VALUES (" +
                             seq + ", " + id + ", " + seq + ", " + std::to_string(kLabelsEach) +
                             ", 'U', 0, 'A', 0, 1)");
    }
    return statements;
}

int today() {
    const QDate today = QDate::currentDate();
    return static_cast<int>(db::encodeDate(today.year(), today.month(), today.day()));
}

void addBenchProgramme(const std::string& file) {
    sqlite3* raw = nullptr;
    sqlite3_open(file.c_str(), &raw);
    exec(raw, "BEGIN");
    const auto bare = [](const char* table) { return std::string(table); };
    for (const std::string& statement : benchProgramme(bare, std::to_string(today())))
        exec(raw, statement);
    exec(raw, "COMMIT");
    sqlite3_close(raw);
}

void addBenchProgramme(const db::ConnectParams& server) {
    db::postgres::NativeSession session(server);
    const auto inSchema = [](const char* table) {
        return plant::plantSchemaOf(table) + "." + table;
    };
    const std::string day =
        "timestamp '1899-12-30' + interval '1 day' * " + std::to_string(today());
    session.run("BEGIN");
    for (const std::string& statement : benchProgramme(inSchema, day))
        session.run(statement);
    session.run("COMMIT");
}

// The given plant file with its write-ahead log, when one was left behind.
void copyPlant(const std::string& from, const std::string& to) {
    std::filesystem::copy_file(from, to);
    if (std::filesystem::exists(from + "-wal"))
        std::filesystem::copy_file(from + "-wal", to + "-wal");
}

QAbstractItemModel* productList() {
    return ScreenDriver::control<QAbstractItemModel>("F_PreEtiquetaProduto", "cxGrid1DBTableView1");
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    db::RegionalSettings::setCurrent({",", "."});
    const bool onServer = argc > 1 && std::string(argv[1]) == "--postgresql";
    const std::string plantFile =
        argc > 1 && !onServer ? std::filesystem::absolute(argv[1]).string() : "";
    const auto folder = std::filesystem::temp_directory_path() /
                        ("screens-bench-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(folder);
    if (onServer && !benchServerUnavailable().empty()) {
        std::cerr << "screens_bench: no PostgreSQL server: " << benchServerUnavailable() << "\n";
        std::filesystem::remove_all(folder);
        return 1;
    }
    if (plantFile.empty()) {
        const std::string ownSettings = (folder / "preetiqueta.ini").string();
        std::ofstream settingsFile(ownSettings);
        settingsFile << "[database]\nrolePassword=" << kOwnRolePassword << "\n";
        if (onServer)
            settingsFile << "password=" << PostgresServer::password() << "\n";
        settingsFile.close();
        qputenv("PREETIQUETA_SETTINGS", ownSettings.c_str());
    }
    const host::DeploymentSettings settings = host::DeploymentSettings::load();
    if (settings.rolePassword.isEmpty()) {
        std::cerr << "screens_bench: the plant file needs the rolePassword that opens it.\n"
                  << host::DeploymentSettings::guide().toStdString() << "\n";
        std::filesystem::remove_all(folder);
        return 2;
    }
    std::filesystem::current_path(folder);
    std::string file = (folder / "plant.db").string();
    std::string user = "VORNA";
    if (onServer) {
        const db::ConnectParams server = newServerPlant(
            "screens_bench", today(), argc > 2 ? std::stoll(argv[2]) : 0, kOwnRolePassword);
        addBenchProgramme(server);
        file = server.at("SERVER NAME");
        user = server.at("USER NAME");
    } else {
        if (plantFile.empty())
            preetiquetahost::prepararPlantaDemo(file, settings.rolePassword);
        else
            copyPlant(plantFile, file);
        addBenchProgramme(file);
    }

    capture::CapturePrinter printer(folder / "printed");
    std::ofstream("PORT.INI") << "PORTA1=" << printer.address() << "\r\n";
    preetiquetahost::HostSession session(file, user, settings);
    void* library = dlopen(PREETIQUETA_LIBRARY_FILE, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        std::cerr << dlerror() << "\n";
        return 1;
    }
    auto dbSync = reinterpret_cast<void (*)(int32_t, db::ConnectionHandle, int32_t)>(
        dlsym(library, "DBSync"));
    auto exPreEtiqueta =
        reinterpret_cast<void (*)(int32_t, uint8_t)>(dlsym(library, "Ex_F_PreEtiqueta"));
    auto libExit = reinterpret_cast<void (*)()>(dlsym(library, "LibExit"));
    session.escreverParametrosSessao(1);
    dbSync(0, session.handle(), 0);

    QElapsedTimer clock;
    qint64 lastTick = 0;
    qint64 longestBlock = 0;
    bool measuring = false;
    qint64 printedMs = 0;
    const size_t labels = kProducts * kLabelsEach;
    QTimer heartbeat;
    // The printer's count is taken on every beat, so the figure does not
    // carry the driver's polling delay.
    QObject::connect(&heartbeat, &QTimer::timeout, [&] {
        if (printedMs == 0 && clock.isValid() && printer.storedCount() >= labels)
            printedMs = clock.elapsed();
        if (!measuring)
            return;
        const qint64 now = clock.elapsed();
        longestBlock = std::max(longestBlock, now - lastTick);
        lastTick = now;
    });
    heartbeat.start(1);

    ScreenDriver driver;
    driver.then(
        [] { return ScreenDriver::window("F_PreEtiqueta") != nullptr; },
        [] {
            ScreenDriver::control<QToolButton>("F_PreEtiqueta", "B_Pesquisa_Principal")->click();
        });
    driver.then(
        [] { return ScreenDriver::window("F_PreEtiquetaProduto") != nullptr; },
        [] {
            ScreenDriver::control<QLineEdit>("F_PreEtiquetaProduto", "edtmargem")->setText("0");
            ScreenDriver::control<QToolButton>("F_PreEtiquetaProduto", "btnatualizar")->click();
        });
    driver.then([&] {
        QAbstractItemModel* list = productList();
        for (int row = 0; row < list->rowCount(); ++row) {
            if (list->index(row, 1).data().toString().startsWith('B'))
                list->setData(list->index(row, 0), "1", Qt::EditRole);
        }
        clock.start();
        lastTick = 0;
        measuring = true;
        ScreenDriver::control<QToolButton>("F_PreEtiquetaProduto", "B_Print")->click();
    });
    // The closing box comes once the printer confirmed every label.
    driver.then(
        [&] {
            return !driver.messages.isEmpty() &&
                   driver.messages.last().startsWith(QString::fromUtf8("Impressão finalizada"));
        },
        [&] { measuring = false; });
    driver.then(
        [&] { return printedMs > 0; },
        [] { ScreenDriver::control<QToolButton>("F_PreEtiquetaProduto", "B_Sair")->click(); });
    driver.then([] { return ScreenDriver::window("F_PreEtiquetaProduto") == nullptr; },
                [] { ScreenDriver::control<QToolButton>("F_PreEtiqueta", "B_Sair")->click(); });
    exPreEtiqueta(0, 1);
    libExit();

    std::cout << "labels per second: " << (printedMs > 0 ? labels * 1000 / printedMs : 0) << "\n";
    std::cout << "screen blocked ms: " << longestBlock << "\n";
    std::filesystem::current_path(std::filesystem::temp_directory_path());
    std::filesystem::remove_all(folder);
    stopBenchServer();
    return 0;
}
