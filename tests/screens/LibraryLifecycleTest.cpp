#include <netinet/in.h>
#include <sqlite3.h>
#include <sys/socket.h>
#include <unistd.h>
#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include <algorithm>
#include <vector>

#include "LibraryFixture.h"
#include "ScreenDriver.h"
#include "db/Engine.h"
#include "db/sqlite/ConnectionFunctions.h"
#include "db/sqlite/SqliteConnection.h"

namespace {

void click(const char* window, const char* button) {
    ScreenDriver::control<QToolButton>(window, button)->click();
}

bool visible(const char* window) {
    return ScreenDriver::window(window) != nullptr;
}

// A printer that never answers: its one-place accept queue is already full,
// so every further connection attempt waits for the engine's connect timeout.
class SilentPrinter {
public:
    SilentPrinter() {
        listener_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        listen(listener_, 0);
        socklen_t length = sizeof address;
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        for (int i = 0; i < 2; ++i) {
            const int waiting = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
            connect(waiting, reinterpret_cast<sockaddr*>(&address), sizeof address);
            waiting_.push_back(waiting);
        }
    }
    ~SilentPrinter() {
        for (int waiting : waiting_)
            close(waiting);
        close(listener_);
    }
    QString address() const { return QString("tcp://127.0.0.1:%1").arg(port_); }

private:
    int listener_ = -1;
    int port_ = 0;
    std::vector<int> waiting_;
};

class LibraryLifecycle : public LibraryFixture {
protected:
    // The database server's clock runs this many days ahead of the computer's.
    void setServerClockAhead(double days) {
        serverClockAhead_ = days;
        auto& connection = dynamic_cast<db::sqlite::SqliteConnection&>(
            db::Engine::global().adopt(session->handle())->driver());
        ASSERT_EQ(sqlite3_create_function_v2(connection.handle(), "ora_sysdate", 0, SQLITE_UTF8,
                                             &serverClockAhead_, serverSysdate, nullptr, nullptr,
                                             nullptr),
                  SQLITE_OK);
    }

private:
    static void serverSysdate(sqlite3_context* context, int, sqlite3_value**) {
        const double ahead = *static_cast<double*>(sqlite3_user_data(context));
        sqlite3_result_double(context, db::sqlite::localNowInDays() + ahead);
    }
    double serverClockAhead_ = 0;
};

TEST_F(LibraryLifecycle, LibExitWaitsForALabelWhoseErrorWindowIsOpen) {
    SilentPrinter silent;
    ScreenDriver driver;
    bool exiting = false;
    bool shownWhileExiting = false;
    QString shownText;
    driver.then([] { return visible("F_PreEtiqueta"); },
                [&silent] {
                    ScreenDriver::control<QComboBox>("F_PreEtiqueta", "ComboBox1")
                        ->setCurrentText(silent.address());
                    click("F_PreEtiqueta", "B_Pesquisa_Principal");
                });
    driver.then([] { return visible("F_PreEtiquetaProduto"); },
                [] { click("F_PreEtiquetaProduto", "btnatualizar"); });
    driver.then([] {
        QAbstractItemModel* list = ScreenDriver::control<QAbstractItemModel>("F_PreEtiquetaProduto",
                                                                             "cxGrid1DBTableView1");
        list->setData(list->index(0, 0), "1", Qt::EditRole);
        list->setData(list->index(0, 9), "1", Qt::EditRole);
        click("F_PreEtiquetaProduto", "B_Print");
    });
    driver.then([&driver] { return driver.messages.contains("Impressão finalizada"); },
                [] { click("F_PreEtiquetaProduto", "B_Sair"); });
    driver.then([] { return !visible("F_PreEtiquetaProduto"); },
                [] { click("F_PreEtiqueta", "B_Sair"); });
    driver.then([] { return visible("TF_MensagemPadrao"); },
                [&] {
                    shownWhileExiting = exiting;
                    shownText =
                        ScreenDriver::control<QLabel>("TF_MensagemPadrao", "lblMsg")->text();
                    ScreenDriver::control<QPushButton>("TF_MensagemPadrao", "btnOk")->click();
                });

    exPreEtiqueta(0, 1);
    exiting = true;
    libExit();

    EXPECT_TRUE(driver.finished());
    EXPECT_TRUE(shownWhileExiting);
    EXPECT_TRUE(shownText.contains(silent.address().mid(6))) << shownText.toStdString();
}

TEST_F(LibraryLifecycle, ModalScreenRefusesAServerClockMoreThanThreeHoursAway) {
    constexpr double kMinute = 1.0 / 1440;
    const QString refused = "Data/hora do servidor é muito diferente do computador local.";
    struct Case {
        double ahead;
        bool shown;
    };
    for (const Case& c : {Case{179 * kMinute, true}, Case{-179 * kMinute, true},
                          Case{181 * kMinute, false}, Case{-181 * kMinute, false}}) {
        SCOPED_TRACE(c.ahead / kMinute);
        setServerClockAhead(c.ahead);
        ScreenDriver driver;
        bool shown = false;
        driver.then([] { return visible("F_PreEtiqueta"); },
                    [&shown] {
                        shown = true;
                        click("F_PreEtiqueta", "B_Sair");
                    });
        exPreEtiqueta(0, 1);
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(driver.messages, c.shown ? QStringList() : QStringList{refused});
    }
}

}  // namespace

TEST_F(LibraryLifecycle, StartUpCreatesTheSearchDialogsAndLibExitFreesThem) {
    const auto searchDialogs = [] {
        std::vector<std::string> names;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            const std::string name = widget->objectName().toStdString();
            if (name.rfind("TF_PesquisaGlobal", 0) == 0)
                names.push_back(name);
        }
        std::sort(names.begin(), names.end());
        return names;
    };
    EXPECT_EQ(searchDialogs(),
              (std::vector<std::string>{"TF_PesquisaGlobal", "TF_PesquisaGlobal2",
                                        "TF_PesquisaGlobal5", "TF_PesquisaGlobal5Report"}));
    libExit();
    EXPECT_TRUE(searchDialogs().empty());
}
