#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <QTemporaryDir>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "BarCodeOf.h"
#include "GatedPrinter.h"
#include "JobPlant.h"
#include "PrinterSettingsFile.h"
#include "db/Query.h"
#include "labels/engine/LabelJobQueue.h"
#include "labels/engine/PrintJournal.h"
#include "labels/engine/PrintQueue.h"

extern char** environ;

namespace {

using namespace std::chrono_literals;
using labels::PrintState;

constexpr const char* kEstacao = "BALANCA07";
constexpr int kLabels = 12;
constexpr std::size_t kConfirmedBeforeKill = 4;

// What the killed workstation heard before it died.
struct WorkstationLog {
    bool recorded = false;
    std::vector<double> confirmed;
};

WorkstationLog readLog(const std::string& path) {
    WorkstationLog log;
    std::ifstream file(path);
    std::string line;
    while (std::getline(file, line)) {
        if (line == "recorded") {
            log.recorded = true;
            continue;
        }
        std::istringstream fields(line);
        double id = 0;
        std::string state;
        fields >> id >> state;
        if (state == "CONFIRMADA")
            log.confirmed.push_back(id);
    }
    return log;
}

class CrashRecovery : public ::testing::Test {
protected:
    CrashRecovery() {
        setenv("ClientName", kEstacao, 1);
        if (plant.logOn().contains("PASSWORD"))
            setenv("PLANT_PASSWORD", plant.logOn().at("PASSWORD").c_str(), 1);
        plant.exec("BEGIN VORNA.PKG_VORNA.SET_EMPRESA(1); END;");
        labels::PrintQueue::global().aoPausar(
            [this](const std::string& porta, const std::string& motivo) {
                pauses.push_back(porta + ": " + motivo);
            });
    }
    ~CrashRecovery() override {
        labels::LabelJobQueue::global().waitForAll();
        labels::PrintQueue::global().aoPausar({});
        unsetenv("ClientName");
        unsetenv("PLANT_PASSWORD");
    }

    pid_t startWorkstation() {
        std::vector<std::string> args{PRINTING_WORKSTATION, plant.logOn().at("SERVER NAME"),
                                      printer.address(), std::to_string(kLabels), logPath};
        std::vector<char*> argv;
        for (std::string& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        pid_t pid = 0;
        EXPECT_EQ(posix_spawn(&pid, PRINTING_WORKSTATION, nullptr, nullptr, argv.data(), environ),
                  0);
        return pid;
    }

    // Until every label is recorded, the first ones are confirmed and the
    // next one sits whole in the printer, unanswered.
    bool waitForTheGate(pid_t pid) {
        const auto deadline = std::chrono::steady_clock::now() + 30s;
        while (std::chrono::steady_clock::now() < deadline) {
            const WorkstationLog log = readLog(logPath);
            if (log.recorded && log.confirmed.size() == kConfirmedBeforeKill &&
                printer.received().size() == kConfirmedBeforeKill + 1)
                return true;
            if (waitpid(pid, nullptr, WNOHANG) == pid)
                return false;
            std::this_thread::sleep_for(20ms);
        }
        return false;
    }

    std::vector<double> journalIds() const {
        db::Query query("Data_Base");
        query.setText(
            "select id_impressao_etiqueta from vorna_pcp.impressao_etiqueta "
            "where estacao = 'BALANCA07' order by id_impressao_etiqueta");
        query.open();
        std::vector<double> ids;
        for (; !query.eof(); query.next())
            ids.push_back(query.field(0).asFloat());
        return ids;
    }

    JobPlant plant;
    QTemporaryDir folder;
    std::string logPath = folder.filePath("workstation.log").toStdString();
    // The workstation waits for an answer far longer than the test takes.
    labels_test::PrinterSettingsFile settings{
        {}, {{"sendTimeoutMs", "60000"}, {"connectTimeoutMs", "5000"}}};
    GatedPrinter printer{kConfirmedBeforeKill};
    std::vector<std::string> pauses;
};

}  // namespace

TEST_F(CrashRecovery, AfterAKillTheNextStartFindsExactlyTheLabelsThePrinterDidNotConfirm) {
    const pid_t pid = startWorkstation();
    const bool atTheGate = waitForTheGate(pid);
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    ASSERT_TRUE(atTheGate) << "the workstation did not reach the unanswered label";

    const std::vector<double> ids = journalIds();
    ASSERT_EQ(ids.size(), static_cast<std::size_t>(kLabels));
    const std::vector<double> confirmed = readLog(logPath).confirmed;
    EXPECT_EQ(confirmed, std::vector<double>(ids.begin(), ids.begin() + kConfirmedBeforeKill));

    const labels::PrintJournal journal("Data_Base");
    const std::vector<labels::JournalEntry> recovery = journal.pendentes(kEstacao);
    std::vector<double> recovered;
    for (const auto& entry : recovery)
        recovered.push_back(entry.id);
    EXPECT_EQ(recovered, std::vector<double>(ids.begin() + kConfirmedBeforeKill, ids.end()));
    for (const double id : confirmed)
        EXPECT_EQ(journal.entrada(id).situacao, PrintState::Confirmed);
    ASSERT_FALSE(recovery.empty());
    // The one the printer holds unanswered may be on a box; the rest never left.
    EXPECT_EQ(recovery.front().situacao, PrintState::Sending);
    EXPECT_EQ(barCodeOf(printer.received().back()), recovery.front().numeroCaixa);
    for (std::size_t i = 1; i < recovery.size(); ++i)
        EXPECT_EQ(recovery[i].situacao, PrintState::Queued) << recovery[i].numeroCaixa;

    // The operator finds the sent one on its box and cancels it, and prints
    // the others: each pre-label is printed once.
    printer.open();
    EXPECT_TRUE(labels::PrintQueue::global().cancelar(recovery.front().id, "Impressa na caixa",
                                                      "Data_Base"));
    for (std::size_t i = 1; i < recovery.size(); ++i)
        labels::PrintQueue::global().repetir(recovery[i], "Data_Base");
    labels::LabelJobQueue::global().waitForAll();

    EXPECT_TRUE(journal.pendentes(kEstacao).empty());
    std::multiset<std::string> printed;
    for (const std::string& label : printer.received())
        printed.insert(barCodeOf(label));
    EXPECT_EQ(printed.size(), static_cast<std::size_t>(kLabels));
    EXPECT_EQ(std::set<std::string>(printed.begin(), printed.end()).size(),
              static_cast<std::size_t>(kLabels));
    EXPECT_TRUE(pauses.empty()) << pauses.front();
}
