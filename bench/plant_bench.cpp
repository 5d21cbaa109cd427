// The two screen statements on a plant of a million pre-labels, through the
// engine: the overview's counts for the busiest line and the product list of
// a 500-item programme. Prints both figures against their limits, on a plant
// file and then on a PostgreSQL server the bench starts and fills itself.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "BenchPlant.h"
#include "BenchReport.h"
#include "BenchServer.h"
#include "db/Database.h"
#include "db/DateTimeText.h"
#include "db/Engine.h"
#include "db/Query.h"
#include "db/postgres/NativeSession.h"
#include "plant/DemoData.h"
#include "plant/PlantSchema.h"
#include "plant/PlantServerObjects.h"
#include "plant/SqliteStatement.h"
#include "plant/VolumeData.h"
#include "screens/PreEtiquetaProdutoStatements.h"
#include "screens/PreEtiquetaStatements.h"

namespace {

constexpr int64_t kPrelabels = 1'000'000;
constexpr int kProgrammeTables = 50;
constexpr int kItemsPerTable = 10;
// Ids of the bench programme, far above the demo's.
constexpr int64_t kFirstTable = 90000;
constexpr int64_t kFirstOrder = 900000;
constexpr int64_t kFirstItem = 9000000;

std::string benchFile() {
    return (std::filesystem::temp_directory_path() / "preetiqueta-plant-bench.db").string();
}

int64_t integer(sqlite3* db, const std::string& sql) {
    plant::SqliteStatement query(db, sql);
    return query.step() ? query.columnInteger(0) : 0;
}

bool holdsThePrelabels(sqlite3* db) {
    return plant::isPlantDatabase(db) &&
           integer(db, "SELECT COUNT(*) FROM PRE_ETIQUETA") >= kPrelabels;
}

int64_t busiestLine(sqlite3* db) {
    return integer(db,
                   "SELECT ID_LINHA_PRODUCAO FROM PRE_ETIQUETA GROUP BY ID_LINHA_PRODUCAO "
                   "ORDER BY COUNT(*) DESC LIMIT 1");
}

// Today's programme of the line: 50 tables of 10 items, one production order
// each, cycling over the products the line already makes (so every item has
// a year of pre-labels behind it). Replaced on every run, as the day moves.
void addTodaysProgramme(sqlite3* db, int64_t line, double day) {
    plant::execSql(db, "BEGIN");
    plant::execSql(
        db, "DELETE FROM ITEM_TABELA_PCP WHERE ID_TABELA_PCP >= " + std::to_string(kFirstTable));
    plant::execSql(
        db, "DELETE FROM ORDEM_PRODUCAO WHERE ID_TABELA_PCP >= " + std::to_string(kFirstTable));
    plant::execSql(db,
                   "DELETE FROM TABELA_PCP WHERE ID_TABELA_PCP >= " + std::to_string(kFirstTable));
    const int64_t company =
        integer(db, "SELECT CODIGO_EMPRESA FROM LINHA_PRODUCAO WHERE ID_LINHA_PRODUCAO = " +
                        std::to_string(line));
    std::vector<std::pair<int64_t, int64_t>> products;  // product, family
    {
        plant::SqliteStatement query(
            db,
            "SELECT DISTINCT SEQUENCIAL_PRODUTO, ID_FAMILIA_RENDIMENTO FROM PRE_ETIQUETA "
            "WHERE ID_LINHA_PRODUCAO = " +
                std::to_string(line) + " ORDER BY 1");
        while (query.step())
            products.emplace_back(query.columnInteger(0), query.columnInteger(1));
    }
    plant::SqliteStatement table(db,
                                 "INSERT INTO TABELA_PCP (ID_TABELA_PCP, CODIGO_EMPRESA, "
                                 "ID_LINHA_PRODUCAO, ID_FAMILIA, DATA_PROGRAMACAO, DATA_CRIACAO, "
                                 "PRIORIDADE) VALUES (?, ?, ?, ?, ?, ?, ?)");
    plant::SqliteStatement order(
        db,
        "INSERT INTO ORDEM_PRODUCAO (ID_ORDEM_PRODUCAO, ID_TABELA_PCP, SEQUENCIAL_PRODUTO) "
        "VALUES (?, ?, ?)");
    plant::SqliteStatement item(
        db,
        "INSERT INTO ITEM_TABELA_PCP (ID_ITEM_TABELA_PCP, ID_TABELA_PCP, "
        "SEQUENCIAL_PRODUTO, QUANTIDADE_PRODUZIR, TIPO_UNIDADE_MEDIDA, "
        "TOLERANCIA, SITUACAO, QUANTIDADE_PRODUZIDA, "
        "FATOR_RASTREABILIDADE_DESOSSA) VALUES (?, ?, ?, ?, ?, 10, 'A', 0, 1)");
    int64_t itemId = kFirstItem;
    for (int t = 0; t < kProgrammeTables; ++t) {
        const int64_t tableId = kFirstTable + t;
        const auto& first = products[t % products.size()];
        table.bind(1, tableId).bind(2, company).bind(3, line).bind(4, first.second);
        table.bind(5, day).bind(6, day - 0.5).bind(7, int64_t{t}).run();
        order.bind(1, kFirstOrder + t).bind(2, tableId).bind(3, first.first).run();
        for (int i = 0; i < kItemsPerTable; ++i, ++itemId) {
            const auto& product = products[(t * kItemsPerTable + i) % products.size()];
            item.bind(1, itemId).bind(2, tableId).bind(3, product.first);
            item.bind(4, 100.0 + i * 10).bind(5, i % 2 ? "P" : "C").run();
        }
    }
    plant::execSql(db, "COMMIT");
}

struct BenchPlant {
    int64_t line = 0;
    double day = 0;
};

BenchPlant prepareBenchFile() {
    BenchPlant plant{0, localToday()};
    sqlite3* db = nullptr;
    sqlite3_open(benchFile().c_str(), &db);
    if (!holdsThePrelabels(db)) {
        sqlite3_close(db);
        std::filesystem::remove(benchFile());
        sqlite3_open(benchFile().c_str(), &db);
        std::fprintf(stderr, "building %s with %lld pre-labels...\n", benchFile().c_str(),
                     static_cast<long long>(kPrelabels));
        plant::createOrUpgradePlantSchema(db);
        plant::loadDemoData(db, plant.day);
        plant::addPrelabels(db, kPrelabels, plant.day);
    }
    // Plant files carry no planner statistics (plantdb init gathers none),
    // so neither does the bench's: the plans measured are a plant's.
    plant::execSql(db, "DROP TABLE IF EXISTS sqlite_stat1");
    plant.line = busiestLine(db);
    addTodaysProgramme(db, plant.line, plant.day);
    sqlite3_close(db);
    return plant;
}

BenchPlant& benchPlant() {
    static BenchPlant plant = prepareBenchFile();
    return plant;
}

db::Database& benchDatabase() {
    static std::shared_ptr<db::Database> database = [] {
        plant::registerPlantServerObjects();
        auto d = db::Engine::global().createDatabase("Data_Base");
        d->setParams({"SERVER NAME=" + benchFile(), "USER NAME=VORNA"});
        d->connect();
        return d;
    }();
    return *database;
}

// The screens' statements, opened again and again on either plant.
void openCountsRepeatedly(benchmark::State& state, const char* database, int64_t line) {
    db::Query counts(database);
    counts.sql().assign(screens::preEtiquetaCountsSql());
    counts.params().setAll("id_linha_producao", db::Value(static_cast<double>(line)));
    for (auto _ : state) {
        counts.open();
        benchmark::DoNotOptimize(counts.recordCount());
        counts.close();
    }
}

void openProductListRepeatedly(benchmark::State& state, const char* database, int64_t line,
                               double day) {
    db::Query list(database);
    list.sql().assign(screens::preEtiquetaProdutoListSql());
    list.params().setAll("margem", db::Value(10.0));
    list.params().setAll("id_linha_producao", db::Value(static_cast<double>(line)));
    list.params().setAll("data_programacao", db::Value(db::DateTime{day}));
    list.params().setAll("id_tabela_pcp", db::Value(0.0));
    for (auto _ : state) {
        list.open();
        benchmark::DoNotOptimize(list.recordCount());
        list.close();
    }
}

void BM_OverviewCountsBusiestLine(benchmark::State& state) {
    const BenchPlant& plant = benchPlant();
    benchDatabase();
    openCountsRepeatedly(state, "Data_Base", plant.line);
}

void BM_ProductListOf500Items(benchmark::State& state) {
    const BenchPlant& plant = benchPlant();
    benchDatabase();
    openProductListRepeatedly(state, "Data_Base", plant.line, plant.day);
}

// The same plant on the server: plantdb init's demo and pre-labels, and
// today's programme of the busiest line written in the server's SQL.
struct ServerBenchPlant {
    db::ConnectParams params;
    int64_t line = 0;
    double loadSeconds = 0;
};

constexpr const char* kServerBusiestLine =
    "SELECT id_linha_producao FROM vorna_pcp.pre_etiqueta GROUP BY id_linha_producao "
    "ORDER BY count(*) DESC LIMIT 1";
constexpr const char* kServerTimestamp = "timestamp '1899-12-30' + $%d::float8 * interval '1 day'";

std::string serverTimestamp(int parameter) {
    char text[96];
    std::snprintf(text, sizeof text, kServerTimestamp, parameter);
    return text;
}

void addTodaysServerProgramme(db::postgres::NativeSession& session, int64_t line, double day) {
    const std::string lineText = std::to_string(line);
    const std::string company = session
                                    .query(
                                        "SELECT codigo_empresa FROM vorna_pcp.linha_producao WHERE "
                                        "id_linha_producao = $1",
                                        {lineText})
                                    .at(0)
                                    .at(0)
                                    .value();
    std::vector<std::pair<std::string, std::string>> products;  // product, family
    for (const auto& row : session.query("SELECT DISTINCT sequencial_produto, "
                                         "id_familia_rendimento FROM vorna_pcp.pre_etiqueta "
                                         "WHERE id_linha_producao = $1 ORDER BY 1",
                                         {lineText}))
        products.emplace_back(row.at(0).value(), row.at(1).value());
    const std::string table =
        "INSERT INTO vorna_pcp.tabela_pcp (id_tabela_pcp, codigo_empresa, id_linha_producao, "
        "id_familia, data_programacao, data_criacao, prioridade) VALUES ($1, $2, $3, $4, " +
        serverTimestamp(5) + ", " + serverTimestamp(6) + ", $7)";
    const std::string order =
        "INSERT INTO vorna_pcp.ordem_producao (id_ordem_producao, id_tabela_pcp, "
        "sequencial_produto) VALUES ($1, $2, $3)";
    const std::string item =
        "INSERT INTO vorna_pcp.item_tabela_pcp (id_item_tabela_pcp, id_tabela_pcp, "
        "sequencial_produto, quantidade_produzir, tipo_unidade_medida, tolerancia, situacao, "
        "quantidade_produzida, fator_rastreabilidade_desossa) VALUES ($1, $2, $3, $4, $5, 10, "
        "'A', 0, 1)";
    int64_t itemId = kFirstItem;
    for (int t = 0; t < kProgrammeTables; ++t) {
        const std::string tableId = std::to_string(kFirstTable + t);
        const auto& first = products[static_cast<size_t>(t) % products.size()];
        session.query(table, {tableId, company, lineText, first.second, std::to_string(day),
                              std::to_string(day - 0.5), std::to_string(t)});
        session.query(order, {std::to_string(kFirstOrder + t), tableId, first.first});
        for (int i = 0; i < kItemsPerTable; ++i, ++itemId) {
            const auto& product =
                products[static_cast<size_t>(t * kItemsPerTable + i) % products.size()];
            session.query(item, {std::to_string(itemId), tableId, product.first,
                                 std::to_string(100 + i * 10), i % 2 ? "P" : "C"});
        }
    }
}

ServerBenchPlant prepareServerPlant() {
    ServerBenchPlant plant;
    const double day = benchPlant().day;
    std::fprintf(stderr, "building a server plant with %lld pre-labels...\n",
                 static_cast<long long>(kPrelabels));
    const auto start = std::chrono::steady_clock::now();
    plant.params = newServerPlant("plant_bench", day, kPrelabels, "BENCH2026");
    const std::chrono::duration<double> load = std::chrono::steady_clock::now() - start;
    plant.loadSeconds = load.count();
    db::postgres::NativeSession session(plant.params);
    plant.line = std::stoll(session.query(kServerBusiestLine).at(0).at(0).value());
    addTodaysServerProgramme(session, plant.line, day);
    session.run(
        "ANALYZE vorna_pcp.tabela_pcp, vorna_pcp.ordem_producao, vorna_pcp.item_tabela_pcp");
    return plant;
}

// Empty when the server plant is ready; otherwise why there is none.
const std::string& serverUnavailable() {
    static const std::string reason = benchServerUnavailable();
    return reason;
}

ServerBenchPlant& serverPlant() {
    static ServerBenchPlant plant = prepareServerPlant();
    return plant;
}

db::Database& serverDatabase() {
    static std::shared_ptr<db::Database> database = [] {
        plant::registerPlantServerObjects();
        auto d = db::Engine::global().createDatabase("Data_Base_Server");
        std::vector<std::string> lines;
        for (const auto& [name, value] : serverPlant().params)
            lines.push_back(name + "=" + value);
        d->setParams(std::move(lines));
        d->connect();
        return d;
    }();
    return *database;
}

void BM_OverviewCountsBusiestLineServer(benchmark::State& state) {
    if (!serverUnavailable().empty())
        return state.SkipWithError(serverUnavailable().c_str());
    const ServerBenchPlant& plant = serverPlant();
    serverDatabase();
    openCountsRepeatedly(state, "Data_Base_Server", plant.line);
}

void BM_ProductListOf500ItemsServer(benchmark::State& state) {
    if (!serverUnavailable().empty())
        return state.SkipWithError(serverUnavailable().c_str());
    const ServerBenchPlant& plant = serverPlant();
    serverDatabase();
    openProductListRepeatedly(state, "Data_Base_Server", plant.line, benchPlant().day);
}

BENCHMARK(BM_OverviewCountsBusiestLine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProductListOf500Items)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OverviewCountsBusiestLineServer)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(3);
BENCHMARK(BM_ProductListOf500ItemsServer)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(3);

// Nothing, and no server plant built, when the run was filtered to the file's figures.
void printServerVerdicts(RecordingReporter& reporter) {
    auto& r = reporter.bestRealNanos;
    if (r.count("BM_OverviewCountsBusiestLineServer") == 0)
        return;
    if (!serverUnavailable().empty()) {
        std::printf("\nno PostgreSQL server: %s\n", serverUnavailable().c_str());
        return;
    }
    std::printf("\non PostgreSQL (wall time: the server does the work)\n");
    std::printf("%-52s %10.2f s\n", "1,000,000 pre-labels loaded as plantdb init does",
                serverPlant().loadSeconds);
    printVerdict("overview counts, busiest line of 1,000,000 pre-labels",
                 r["BM_OverviewCountsBusiestLineServer"] / 1e6, 150, "ms");
    printVerdict("product list, programme of 500 items", r["BM_ProductListOf500ItemsServer"] / 1e6,
                 50, "ms");
}

// Nothing when the run was filtered to the server's figures.
void printFileVerdicts(RecordingReporter& reporter) {
    auto& n = reporter.nanos;
    if (n.count("BM_OverviewCountsBusiestLine") == 0)
        return;
    std::printf("\n");
    printVerdict("overview counts, busiest line of 1,000,000 pre-labels",
                 n["BM_OverviewCountsBusiestLine"] / 1e6, 100, "ms");
    printVerdict("product list, programme of 500 items", n["BM_ProductListOf500Items"] / 1e6, 50,
                 "ms");
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchPlant();
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printFileVerdicts(reporter);
    printServerVerdicts(reporter);
    benchmark::Shutdown();
    stopBenchServer();
}
