// From "&Imprimir" confirmed for 50 products of 20 pre-labels each until the
// capture printer has received the last label, through the loaded library on
// the offscreen platform. Prints the labels per second and the longest time
// the event loop could not run between the click and "Impressão finalizada".

#include <dlfcn.h>
#include <sqlite3.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTimer>
#include <QToolButton>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>

#include "CapturePrinter.h"
#include "HostSession.h"
#include "ScreenDriver.h"
#include "db/RegionalSettings.h"

namespace {

constexpr int kProducts = 50;
constexpr int kLabelsEach = 20;
constexpr const char* kRolePassword = "BENCH2026";

// Products of the bench on line 1's programme of today, 20 boxes each.
void addBenchProducts(const std::string& file) {
    sqlite3* raw = nullptr;
    sqlite3_open(file.c_str(), &raw);
    for (int i = 1; i <= kProducts; ++i) {
        const std::string seq = std::to_string(90000 + i);
        const std::string sql =
            "INSERT INTO PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, ID_GRUPO, "
            "PESO_LIQUIDO) SELECT " +
            seq + ", 'B" + seq + "', 'Produto " + seq +
            "', ID_GRUPO, 1 FROM PRODUTO WHERE SEQUENCIAL_PRODUTO = 1;"
            "INSERT INTO ITEM_TABELA_PCP (ID_ITEM_TABELA_PCP, ID_TABELA_PCP, SEQUENCIAL_PRODUTO, "
            "QUANTIDADE_PRODUZIR, TIPO_UNIDADE_MEDIDA, TOLERANCIA, SITUACAO, "
            "QUANTIDADE_PRODUZIDA, FATOR_RASTREABILIDADE_DESOSSA) VALUES (" +
            seq + ", 101, " + seq + ", " + std::to_string(kLabelsEach) + ", 'U', 0, 'A', 0, 1);";
        char* error = nullptr;
        if (sqlite3_exec(raw, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
            std::cerr << "bench data: " << (error ? error : "") << "\n";
            std::exit(1);
        }
    }
    sqlite3_close(raw);
}

QAbstractItemModel* productList() {
    return ScreenDriver::control<QAbstractItemModel>("F_PreEtiquetaProduto", "cxGrid1DBTableView1");
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    db::RegionalSettings::setCurrent({",", "."});
    const std::string plantFile = argc > 1 ? argv[1] : "";
    const auto folder = std::filesystem::temp_directory_path() /
                        ("screens-bench-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(folder);
    std::filesystem::current_path(folder);
    const std::string file = plantFile.empty() ? (folder / "plant.db").string() : plantFile;
    if (plantFile.empty())
        preetiquetahost::prepararPlantaDemo(file, kRolePassword);
    addBenchProducts(file);

    capture::CapturePrinter printer(folder / "printed");
    std::ofstream("PORT.INI") << "PORTA1=" << printer.address() << "\r\n";
    host::DeploymentSettings settings;
    settings.rolePassword = kRolePassword;
    preetiquetahost::HostSession session(file, "VORNA", settings);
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
    QTimer heartbeat;
    QObject::connect(&heartbeat, &QTimer::timeout, [&] {
        if (!measuring)
            return;
        const qint64 now = clock.elapsed();
        longestBlock = std::max(longestBlock, now - lastTick);
        lastTick = now;
    });
    heartbeat.start(1);

    ScreenDriver driver;
    qint64 printedMs = 0;
    const size_t labels = kProducts * kLabelsEach;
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
    driver.then([&] { return driver.messages.contains("Impressão finalizada"); },
                [&] { measuring = false; });
    driver.then([&] { return printer.storedCount() >= labels; },
                [&] {
                    printedMs = clock.elapsed();
                    ScreenDriver::control<QToolButton>("F_PreEtiquetaProduto", "B_Sair")->click();
                });
    driver.then([] { return ScreenDriver::window("F_PreEtiquetaProduto") == nullptr; },
                [] { ScreenDriver::control<QToolButton>("F_PreEtiqueta", "B_Sair")->click(); });
    exPreEtiqueta(0, 1);
    libExit();

    std::cout << "labels per second: " << (printedMs > 0 ? labels * 1000 / printedMs : 0) << "\n";
    std::cout << "screen blocked ms: " << longestBlock << "\n";
    std::filesystem::current_path(std::filesystem::temp_directory_path());
    std::filesystem::remove_all(folder);
    return 0;
}
