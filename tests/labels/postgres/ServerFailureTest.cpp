#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "GatedPrinter.h"
#include "PostgresServer.h"
#include "PrelabelRecording.h"
#include "ServerPlant.h"
#include "ServerSettingsFile.h"
#include "capture-printer/CapturePrinter.h"
#include "db/Command.h"
#include "db/Database.h"
#include "db/Engine.h"
#include "db/Exceptions.h"
#include "db/postgres/NativeSession.h"
#include "host/DataModuleLibrary.h"
#include "labels/engine/LabelJobQueue.h"
#include "labels/engine/PrintQueue.h"
#include "labels/engine/TGeraEtiquetaTesteira.h"
#include "plant/PlantServerObjects.h"

namespace {

using namespace std::chrono_literals;
using db::postgres::NativeSession;
using labels::JournalEntry;
using labels::PrintQueue;
using labels::PrintState;

constexpr const char* kEstacao = "BALANCA21";
constexpr const char* kBanco = "Data_Base";

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// A workstation's library on a server plant, as the operator meets its
// failures: the outcomes its label jobs report, the pauses it is told of
// and the message of a statement that fails.
class ServerFailure : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string& unavailable = PostgresServer::instance().unavailable();
        if (!unavailable.empty())
            GTEST_SKIP() << "no PostgreSQL server: " << unavailable;
        setenv("ClientName", kEstacao, 1);
        plant_.emplace("failure_");
        PrintQueue::global().aoPausar([this](const std::string& porta, const std::string& motivo) {
            std::lock_guard guard(mutex_);
            pauses_.push_back(porta + ": " + motivo);
        });
    }
    void TearDown() override {
        if (plant_)
            PostgresServer::instance().resume();
        labels::LabelJobQueue::global().waitForAll();
        PrintQueue::global().descartarRetidas();
        PrintQueue::global().aoPausar({});
        library_.reset();
        settings_.reset();
        unsetenv("ClientName");
    }

    // The library logs on by itself with the settings, as without a host.
    void startLibrary(const std::string& password = PostgresServer::password()) {
        db::ConnectParams logOn = plant_->params();
        logOn["PASSWORD"] = password;
        settings_.emplace(logOn, std::map<std::string, std::string>{{"sendTimeoutMs", "60000"},
                                                                    {"connectTimeoutMs", "2000"}});
        library_.emplace();
    }

    JournalEntry record(const std::string& porta) { return registrarPreEtiqueta(porta, kEstacao); }

    // The message the operator gets when recording fails; "" when it records.
    std::string recordingFailure(const std::string& porta) {
        try {
            record(porta);
        } catch (const db::GeneralError& error) {
            return error.what();
        }
        return {};
    }

    void print(const JournalEntry& entrada) {
        labels::TEtiqueta etq = entrada.etiqueta({});
        etq.aoConcluirImpressao = [this](double id, PrintState situacao) {
            std::lock_guard guard(mutex_);
            outcomes_[id] = situacao;
        };
        labels::TGeraEtiquetaTesteira::CriarEtq(etq, false);
    }

    std::map<double, PrintState> outcomes() {
        labels::LabelJobQueue::global().waitForAll();
        std::lock_guard guard(mutex_);
        return outcomes_;
    }
    std::vector<std::string> pauses() {
        std::lock_guard guard(mutex_);
        return pauses_;
    }

    // Ends the sessions of the plant's database, as a database administrator
    // does, but the one that asks. The backends that wait for `waitingFor`
    // only, when given ("Lock").
    void endSessions(const std::string& waitingFor = {}) const {
        NativeSession administrator(plant_->params());
        endSessionsFrom(administrator, waitingFor);
    }
    static void endSessionsFrom(NativeSession& administrator, const std::string& waitingFor = {}) {
        administrator.query(
            "SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = "
            "current_database() AND pid <> pg_backend_pid() AND ($1 = '' OR wait_event_type = $1)",
            {waitingFor});
    }

    // The label reaches the printer, whose answer waits until the sessions
    // have ended.
    JournalEntry printAndEndSessionsWhileThePrinterHoldsIt(GatedPrinter& gated) {
        const JournalEntry label = record(gated.address());
        print(label);
        waitFor([&] { return gated.received().size() == 1; });
        endSessions();
        gated.open();
        return label;
    }

    static void waitFor(const std::function<bool()>& condition) {
        const auto deadline = std::chrono::steady_clock::now() + 20s;
        while (!condition() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(10ms);
        ASSERT_TRUE(condition());
    }

    const std::string& serverName() const { return plant_->params().at("SERVER NAME"); }

    // What the operator is told names the server, never a password.
    void expectToldAbout(const std::string& message, const std::string& oracleCode) const {
        EXPECT_TRUE(contains(message, oracleCode)) << message;
        EXPECT_TRUE(contains(message, serverName())) << message;
        EXPECT_FALSE(contains(message, PostgresServer::password())) << message;
    }

    std::optional<ServerPlant> plant_;
    QTemporaryDir folder_;
    capture::CapturePrinter printer_{folder_.filePath("printer").toStdString()};
    std::optional<ServerSettingsFile> settings_;
    std::optional<host::TDataModule_Library> library_;

private:
    std::mutex mutex_;
    std::map<double, PrintState> outcomes_;
    std::vector<std::string> pauses_;
};

}  // namespace

// The session ends while the printer holds the label unanswered: the
// layout's use cannot be stamped once the printer has answered, so the
// label fails as on a file that cannot be written, and the failure is
// journaled once the library has logged on again by itself.
TEST_F(ServerFailure, ASessionEndedMidJobFailsTheLabelAndTheLibraryLogsOnAgainToJournalIt) {
    startLibrary();
    GatedPrinter gated(0);
    const JournalEntry label = printAndEndSessionsWhileThePrinterHoldsIt(gated);

    EXPECT_EQ(outcomes().at(label.id), PrintState::Failed);
    const JournalEntry journaled = plant_->journalEntry(label.id);
    EXPECT_EQ(journaled.situacao, PrintState::Failed);
    EXPECT_EQ(journaled.tentativas, 1);
    expectToldAbout(journaled.motivo, "ORA-03113: end-of-file on communication channel");
    EXPECT_EQ(pauses(), std::vector<std::string>{gated.address() + ": " + journaled.motivo});

    // Ended between two labels: the statement that finds it out is told,
    // the next one logs on again.
    endSessions();
    expectToldAbout(recordingFailure(printer_.address()),
                    "ORA-03113: end-of-file on communication channel");
    const JournalEntry next = record(printer_.address());
    print(next);
    EXPECT_EQ(outcomes().at(next.id), PrintState::Confirmed);
}

// A pre-label and its journal row are one transaction: a session ended
// between the two leaves neither.
TEST_F(ServerFailure, ASessionEndedWhileRecordingLeavesNoPreLabelBehind) {
    startLibrary();
    record(printer_.address());
    const double prelabels = plant_->scalar("select count(*) from vorna_pcp.pre_etiqueta");
    NativeSession locker(plant_->params());
    locker.run("BEGIN; LOCK TABLE vorna_pcp.impressao_etiqueta IN EXCLUSIVE MODE");
    std::string failure;
    std::thread recording([&] { failure = recordingFailure(printer_.address()); });
    NativeSession watcher(plant_->params());
    waitFor([&] {
        return !watcher
                    .query(
                        "SELECT 1 FROM pg_stat_activity WHERE datname = current_database() "
                        "AND wait_event_type = 'Lock'")
                    .empty();
    });
    endSessions("Lock");
    recording.join();
    locker.run("ROLLBACK");

    expectToldAbout(failure, "ORA-03113");
    EXPECT_EQ(plant_->scalar("select count(*) from vorna_pcp.pre_etiqueta"), prelabels);
    EXPECT_EQ(plant_->scalar("select count(*) from vorna_pcp.impressao_etiqueta"), 1);
    EXPECT_EQ(recordingFailure(printer_.address()), "");
    EXPECT_EQ(plant_->scalar("select count(*) from vorna_pcp.pre_etiqueta"), prelabels + 1);
}

// The host's connection is the host's: when its session ends, the library
// keeps failing on it, naming the server, and never logs on by itself. The
// label on the printer stays "sending" in the journal, among those the next
// start shows as maybe on a box.
TEST_F(ServerFailure, AnAttachedSessionThatEndsIsNeverReplacedBehindTheHost) {
    plant::registerPlantServerObjects();
    const std::shared_ptr<db::Connection> host =
        db::Engine::global().openConnection("ORACLE", plant_->params());
    const std::shared_ptr<db::Database> database = db::Engine::global().createDatabase(kBanco);
    database->attach(host->handle());
    db::Command empresa(kBanco);
    empresa.setText("BEGIN VORNA.PKG_VORNA.SET_EMPRESA(1); END;");
    empresa.execute();

    GatedPrinter gated(0);
    const JournalEntry label = printAndEndSessionsWhileThePrinterHoldsIt(gated);

    EXPECT_EQ(outcomes().at(label.id), PrintState::Failed);
    ASSERT_EQ(pauses().size(), 1u);
    expectToldAbout(pauses().front(), "ORA-03113: end-of-file on communication channel");
    EXPECT_EQ(plant_->journalEntry(label.id).situacao, PrintState::Sending);
    EXPECT_EQ(plant_->pending(kEstacao), std::vector<double>{label.id});
    expectToldAbout(recordingFailure(printer_.address()), "ORA-03114: not connected to ORACLE");
    EXPECT_TRUE(database->attached());
    EXPECT_EQ(database->handle(), host->handle());
    db::Engine::global().dropDatabase(kBanco);
}

// The library cannot log on again when a job needs the journal: the label
// fails, its port pauses with the reason naming the server, nothing reaches
// the printer, and the journal keeps the label queued; once the server takes
// the library again, the operator's retry prints it.
TEST_F(ServerFailure, AServerDownOrRefusingTheLoginFailsTheLabelAndTheRetryPrintsItAfterwards) {
    PostgresServer& server = PostgresServer::instance();
    std::optional<NativeSession> administrator;
    const auto setPassword = [&](const std::string& password) {
        administrator->run("ALTER ROLE " + PostgresServer::user() + " PASSWORD '" + password + "'");
    };
    struct Case {
        const char* name;
        std::function<void()> fail;
        std::function<void()> mend;
        const char* told;
    };
    const Case cases[] = {
        {"down", [&] { server.halt(); }, [&] { server.resume(); }, "ORA-12541: TNS:no listener"},
        {"refusing the login",
         [&] {
             administrator.emplace(plant_->params());
             setPassword("Changed-Pw-31");
             endSessionsFrom(*administrator);
         },
         [&] {
             setPassword(PostgresServer::password());
             administrator.reset();
         },
         "ORA-01017: invalid username/password; logon denied"},
    };
    startLibrary();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const JournalEntry label = record(printer_.address());
        const std::size_t printed = printer_.storedCount();
        c.fail();
        print(label);
        EXPECT_EQ(outcomes().at(label.id), PrintState::Failed);
        c.mend();
        ASSERT_FALSE(pauses().empty());
        expectToldAbout(pauses().back(), c.told);
        EXPECT_EQ(printer_.storedCount(), printed);
        EXPECT_EQ(plant_->pending(kEstacao), std::vector<double>{label.id});

        PrintQueue::global().repetir(plant_->journalEntry(label.id), kBanco);
        labels::LabelJobQueue::global().waitForAll();
        EXPECT_EQ(plant_->journalEntry(label.id).situacao, PrintState::Confirmed);
        EXPECT_TRUE(printer_.waitForStored(printed + 1, 5s));
    }
    EXPECT_EQ(pauses().size(), 2u);
}

// Without a session yet, the statement that needs one is told why the library
// could not log on, and records nothing.
TEST_F(ServerFailure, ALibraryThatCannotLogOnTellsWhichServerAndRecordsNothing) {
    PostgresServer& server = PostgresServer::instance();
    const std::string wrongPassword = "Wr0ng-Pw-58";
    struct Case {
        const char* name;
        std::string password;
        bool down;
        const char* told;
    };
    const Case cases[] = {
        {"a wrong password", wrongPassword, false, "ORA-01017"},
        {"the server down", PostgresServer::password(), true, "ORA-12541"},
    };
    const double prelabels = plant_->scalar("select count(*) from vorna_pcp.pre_etiqueta");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        library_.reset();
        startLibrary(c.password);
        if (c.down)
            server.halt();
        const std::string message = recordingFailure(printer_.address());
        server.resume();
        expectToldAbout(message, c.told);
        EXPECT_FALSE(contains(message, wrongPassword)) << message;
    }
    EXPECT_EQ(plant_->scalar("select count(*) from vorna_pcp.pre_etiqueta"), prelabels);
    EXPECT_EQ(printer_.storedCount(), 0u);
}
