#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <QTemporaryDir>
#include <chrono>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "../BarCodeOf.h"
#include "PostgresServer.h"
#include "ServerPlant.h"
#include "ServerSettingsFile.h"
#include "capture-printer/CapturePrinter.h"
#include "db/Query.h"
#include "screens/PreEtiquetaStatements.h"

extern char** environ;

namespace {

using namespace std::chrono_literals;

constexpr int kWorkstations = 8;
constexpr int kLabelsEach = 500;
constexpr int kLabels = kWorkstations * kLabelsEach;

// One product's row of the pre-label overview.
struct OverviewRow {
    double sobras = 0;
    double geradasHoje = 0;
    double consumidas = 0;
    double saldo = 0;
    double impressas = 0;
    double aguardando = 0;
    double falhas = 0;
    bool operator==(const OverviewRow&) const = default;
};

std::ostream& operator<<(std::ostream& out, const OverviewRow& row) {
    return out << "left " << row.sobras << ", today " << row.geradasHoje << ", consumed "
               << row.consumidas << ", open " << row.saldo << ", printed " << row.impressas
               << ", waiting " << row.aguardando << ", failed " << row.falhas;
}

// A workstation's process, named by ClientName, with its output in a file.
struct Workstation {
    pid_t pid = 0;
    std::string output;
};

class ServerWorkstations : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string& unavailable = PostgresServer::instance().unavailable();
        if (!unavailable.empty())
            GTEST_SKIP() << "no PostgreSQL server: " << unavailable;
        plant_.emplace("workstations_");
        settings_.emplace(plant_->params(), std::map<std::string, std::string>{});
    }

    Workstation start(int number) {
        Workstation workstation;
        workstation.output = folder_.filePath(QString("ws%1.out").arg(number)).toStdString();
        std::vector<std::string> args{SERVER_WORKSTATION, printer_.address(),
                                      std::to_string(kLabelsEach)};
        std::vector<char*> argv;
        for (std::string& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        std::vector<std::string> env{"ClientName=" + estacao(number)};
        for (char** var = environ; *var != nullptr; ++var) {
            if (!std::string_view(*var).starts_with("ClientName="))
                env.emplace_back(*var);
        }
        std::vector<char*> envp;
        for (std::string& var : env)
            envp.push_back(var.data());
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, workstation.output.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
        EXPECT_EQ(posix_spawn(&workstation.pid, SERVER_WORKSTATION, &actions, nullptr, argv.data(),
                              envp.data()),
                  0);
        posix_spawn_file_actions_destroy(&actions);
        return workstation;
    }

    static std::string estacao(int number) { return "LINHA8-" + std::to_string(number); }

    // Whether it ended well; a workstation still running after the deadline
    // is killed.
    static bool endsWell(const Workstation& workstation,
                         std::chrono::steady_clock::time_point deadline) {
        int status = 0;
        while (waitpid(workstation.pid, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                kill(workstation.pid, SIGKILL);
                waitpid(workstation.pid, &status, 0);
                return false;
            }
            std::this_thread::sleep_for(50ms);
        }
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

    static std::string outputOf(const Workstation& workstation) {
        std::ifstream file(workstation.output);
        return std::string(std::istreambuf_iterator<char>(file), {});
    }

    // The overview's row of the product the workstations print, on the line
    // of its pre-labels.
    OverviewRow overview() const {
        const double produto = plant_->scalar(
            "select sequencial_produto from vorna_pcp.pre_etiqueta where id_pre_etiqueta = "
            "(select min(id_pre_etiqueta) from vorna_pcp.pre_etiqueta)");
        const double linha = plant_->scalar(
            "select id_linha_producao from vorna_pcp.pre_etiqueta where id_pre_etiqueta = "
            "(select min(id_pre_etiqueta) from vorna_pcp.pre_etiqueta)");
        db::Query query(ServerPlant::kAlias);
        query.sql().assign(screens::preEtiquetaCountsSql());
        query.params().setAll("id_linha_producao", db::Value(linha));
        query.open();
        OverviewRow total;
        for (; !query.eof(); query.next()) {
            if (query.fieldByName("SEQUENCIAL_PRODUTO").asFloat() != produto)
                continue;
            total.sobras += query.fieldByName("SOBRAS").asFloat();
            total.geradasHoje += query.fieldByName("GERADAS_HOJE").asFloat();
            total.consumidas += query.fieldByName("CONSUMIDAS").asFloat();
            total.saldo += query.fieldByName("SALDO").asFloat();
            total.impressas += query.fieldByName("IMPRESSAS").asFloat();
            total.aguardando += query.fieldByName("AGUARDANDO").asFloat();
            total.falhas += query.fieldByName("FALHAS").asFloat();
        }
        return total;
    }

    std::set<std::string> journalBoxes() const {
        db::Query query(ServerPlant::kAlias);
        query.setText(
            "select numero_caixa from vorna_pcp.impressao_etiqueta where estacao like 'LINHA8-%'");
        query.open();
        std::set<std::string> boxes;
        for (; !query.eof(); query.next())
            boxes.insert(query.field(0).asString());
        return boxes;
    }

    std::optional<ServerPlant> plant_;
    QTemporaryDir folder_;
    capture::CapturePrinter printer_{folder_.filePath("printer").toStdString()};
    std::optional<ServerSettingsFile> settings_;
};

}  // namespace

TEST_F(ServerWorkstations, EightWorkstationsPrintingAtOnceLoseNothingAndNumberEveryBoxOnce) {
    const double prelabelsBefore = plant_->scalar("select count(*) from vorna_pcp.pre_etiqueta");
    const OverviewRow before = overview();

    const auto deadline = std::chrono::steady_clock::now() + 120s;
    std::vector<Workstation> workstations;
    for (int n = 0; n < kWorkstations; ++n)
        workstations.push_back(start(n));
    for (const Workstation& workstation : workstations)
        EXPECT_TRUE(endsWell(workstation, deadline)) << outputOf(workstation);

    EXPECT_EQ(plant_->scalar("select count(*) from vorna_pcp.pre_etiqueta") - prelabelsBefore,
              kLabels);
    const std::string ours = "from vorna_pcp.impressao_etiqueta where estacao like 'LINHA8-%'";
    EXPECT_EQ(plant_->scalar("select count(*) " + ours), kLabels);
    EXPECT_EQ(plant_->scalar("select count(*) " + ours + " and situacao = 'CONFIRMADA'"), kLabels);
    EXPECT_EQ(plant_->scalar("select count(distinct id_pre_etiqueta) " + ours), kLabels);
    EXPECT_EQ(plant_->scalar("select count(distinct numero_caixa) " + ours), kLabels);
    EXPECT_EQ(plant_->scalar("select count(*) " + ours +
                             " and id_pre_etiqueta not in (select id_pre_etiqueta from "
                             "vorna_pcp.pre_etiqueta)"),
              0);

    ASSERT_TRUE(printer_.waitForStored(kLabels, 10s)) << printer_.storedCount();
    std::set<std::string> boxes;
    for (std::size_t n = 1; n <= printer_.storedCount(); ++n)
        boxes.insert(barCodeOf(printer_.stored(n)));
    EXPECT_EQ(printer_.storedCount(), static_cast<std::size_t>(kLabels));
    EXPECT_EQ(boxes.size(), static_cast<std::size_t>(kLabels));
    EXPECT_EQ(boxes, journalBoxes());

    OverviewRow expected = before;
    expected.geradasHoje += kLabels;
    expected.saldo += kLabels;
    expected.impressas += kLabels;
    EXPECT_EQ(overview(), expected);
}
