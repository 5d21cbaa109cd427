// Engine against raw sqlite3 on the same file, and the dialect's translation
// cost. Prints the ratios the data layer is held to.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "BenchReport.h"
#include "db/Database.h"
#include "db/Engine.h"
#include "db/Query.h"
#include "db/sqlite/SqlTranslator.h"
#include "db/sqlite/SqliteConnection.h"
#include "db/sqlite/StatementCache.h"

namespace {

constexpr int kKeyRows = 100000;
constexpr int kWideRows = 10000;

std::string benchFile() {
    static const std::string path = (std::filesystem::temp_directory_path() /
                                     ("preetiqueta-db-bench-" + std::to_string(getpid()) + ".db"))
                                        .string();
    return path;
}

void exec(sqlite3* db, const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        std::fprintf(stderr, "%s\n", error);
        std::exit(1);
    }
}

void createBenchFile() {
    std::filesystem::remove(benchFile());
    sqlite3* db = nullptr;
    sqlite3_open(benchFile().c_str(), &db);
    exec(db,
         "CREATE TABLE ITEM (ID NUMBER PRIMARY KEY, NOME VARCHAR2(40), PESO NUMBER, DATA DATE);"
         "CREATE TABLE LARGA (ID NUMBER PRIMARY KEY, CODIGO VARCHAR2(20), DESCRICAO VARCHAR2(60),"
         " PESO NUMBER, QUANTIDADE NUMBER, DATA_CRIACAO DATE, USUARIO VARCHAR2(30), SITUACAO "
         "NUMBER);"
         "BEGIN;"
         "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000)"
         " INSERT INTO ITEM SELECT i, 'Produto ' || i, i * 0.25, 46000 + i % 365 FROM n;"
         "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10000)"
         " INSERT INTO LARGA SELECT i, 'C' || i, 'Descrição do produto ' || i, i * 1.5, i % 40,"
         " 46000 + i / 24.0, 'OPERADOR', i % 3 FROM n;"
         "COMMIT;");
    sqlite3_close(db);
}

db::Database& benchDatabase() {
    static std::shared_ptr<db::Database> database = [] {
        auto d = db::Engine::global().createDatabase("BENCH");
        d->setParams({"SERVER NAME=" + benchFile(), "USER NAME=VORNA"});
        d->connect();
        return d;
    }();
    return *database;
}

void BM_EnginePointSelect(benchmark::State& state) {
    benchDatabase();
    db::Query q("bench");
    q.setText("select NOME, PESO, DATA from ITEM where ID = :id");
    int64_t key = 1;
    for (auto _ : state) {
        q.close();
        q.paramByName("id").setAsFloat(static_cast<double>(key));
        q.open();
        benchmark::DoNotOptimize(q.field(0).asString());
        benchmark::DoNotOptimize(q.field(1).asFloat());
        benchmark::DoNotOptimize(q.field(2).asDateTime());
        key = key % kKeyRows + 7919;
    }
}

void BM_RawPointSelect(benchmark::State& state) {
    sqlite3* db = nullptr;
    sqlite3_open(benchFile().c_str(), &db);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "SELECT NOME, PESO, DATA FROM ITEM WHERE ID = ?1", -1, &stmt, nullptr);
    int64_t key = 1;
    for (auto _ : state) {
        sqlite3_bind_double(stmt, 1, static_cast<double>(key));
        if (sqlite3_step(stmt) == SQLITE_ROW) {
            std::string nome(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
            benchmark::DoNotOptimize(nome);
            benchmark::DoNotOptimize(sqlite3_column_double(stmt, 1));
            benchmark::DoNotOptimize(sqlite3_column_double(stmt, 2));
        }
        sqlite3_reset(stmt);
        key = key % kKeyRows + 7919;
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
}

void BM_EngineOpenWide(benchmark::State& state) {
    benchDatabase();
    db::Query q("BENCH");
    q.setText("select * from LARGA");
    for (auto _ : state) {
        q.open();
        benchmark::DoNotOptimize(q.recordCount());
        q.close();
    }
}

void BM_RawStepWide(benchmark::State& state) {
    sqlite3* db = nullptr;
    sqlite3_open(benchFile().c_str(), &db);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "SELECT * FROM LARGA", -1, &stmt, nullptr);
    for (auto _ : state) {
        int rows = 0;
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            for (int c = 0; c < 8; ++c) {
                switch (sqlite3_column_type(stmt, c)) {
                    case SQLITE_TEXT: {
                        std::string s(reinterpret_cast<const char*>(sqlite3_column_text(stmt, c)));
                        benchmark::DoNotOptimize(s);
                        break;
                    }
                    default:
                        benchmark::DoNotOptimize(sqlite3_column_double(stmt, c));
                }
            }
            ++rows;
        }
        sqlite3_reset(stmt);
        if (rows != kWideRows) {
            state.SkipWithError(
                ("wrong row count " + std::to_string(rows) + " " + sqlite3_errmsg(db)).c_str());
            break;
        }
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
}

// A 40-line statement of the kind the screens send.
std::string fortyLineStatement(int variant) {
    std::string s = "SELECT /*PRG #8214*/ x.codigo,\n";
    for (int i = 0; i < 30; ++i) {
        s += "       nvl(sum(decode(x.situacao, " + std::to_string(i) + ", x.peso, 0)), 0) peso_" +
             std::to_string(i) + ",\n";
    }
    s += "       count(*) quantidade\n"
         "  FROM vorna_pcp.larga x\n"
         " WHERE x.data_criacao >= trunc(sysdate) - :dias\n"
         "   AND x.usuario = upper(:usuario)\n"
         "   AND x.codigo like 'C%'\n"
         "   AND x.id > " +
         std::to_string(variant) +
         "\n"
         "   AND nvl(x.quantidade, 0) > 0\n"
         " GROUP BY x.codigo\n"
         " ORDER BY 1";
    return s;
}

db::sqlite::SqliteConnection& benchConnection() {
    static db::sqlite::SqliteConnection connection({{"SERVER NAME", benchFile()}});
    return connection;
}

void BM_TranslateFirstTime(benchmark::State& state) {
    auto& connection = benchConnection();
    int variant = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::string text = fortyLineStatement(++variant);
        state.ResumeTiming();
        auto t = db::sqlite::translateSql(text, connection, connection.serverObjects());
        benchmark::DoNotOptimize(t.sql);
    }
}

void BM_TranslateFromCache(benchmark::State& state) {
    db::sqlite::StatementCache cache(256);
    std::string text = fortyLineStatement(0);
    cache.insert(text, std::make_shared<db::sqlite::CachedStatement>());
    for (auto _ : state) {
        benchmark::DoNotOptimize(cache.find(text));
    }
}

BENCHMARK(BM_EnginePointSelect);
BENCHMARK(BM_RawPointSelect);
BENCHMARK(BM_EngineOpenWide)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawStepWide)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TranslateFirstTime)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TranslateFromCache);

}  // namespace

int main(int argc, char** argv) {
    createBenchFile();
    benchmark::Initialize(&argc, argv);
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto& n = reporter.nanos;
    std::printf("\n");
    printVerdict("point select by key, engine / raw sqlite3",
                 n["BM_EnginePointSelect"] / n["BM_RawPointSelect"], 2, "x");
    printVerdict("open 10,000 x 8 dataset, engine / raw stepping",
                 n["BM_EngineOpenWide"] / n["BM_RawStepWide"], 2, "x");
    printVerdict("translate 40-line statement, first time", n["BM_TranslateFirstTime"] / 1000, 200,
                 "us");
    printVerdict("translate 40-line statement, from the cache", n["BM_TranslateFromCache"] / 1000,
                 2, "us");
    benchmark::Shutdown();
    std::filesystem::remove(benchFile());
}
