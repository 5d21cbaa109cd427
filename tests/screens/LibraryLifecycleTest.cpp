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
#include <QTableWidget>
#include <QToolButton>
#include <QTreeView>

#include <algorithm>
#include <vector>

#include "Controles.h"
#include "LibraryFixture.h"
#include "Operador.h"
#include "ScreenDriver.h"
#include "db/Engine.h"
#include "db/sqlite/ConnectionFunctions.h"
#include "db/sqlite/SqliteConnection.h"

namespace {

using namespace controles;

constexpr int kSel = 0;
constexpr int kGerar = 9;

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

protected:
    // The print journal's states, oldest label first.
    std::vector<std::string> journal() {
        return rows(
            "select situacao from vorna_pcp.impressao_etiqueta order by id_impressao_etiqueta");
    }
};

// A printer that is off: the first label fails and pauses the port with one
// box for it; the labels behind it wait. Closing asks about them; what waits
// is kept in the print journal and offered again at the next start.
TEST_F(LibraryLifecycle, APrinterThatIsOffPausesItsPortOnceAndWhatWaitsIsOfferedAtTheNextStart) {
    SilentPrinter silent;
    ScreenDriver driver;
    const QString confirm = "Deseja enviar os dados para impressora?";
    driver.then([] { return visible("F_PreEtiqueta"); },
                [&silent] {
                    auto& port = control<QComboBox>("F_PreEtiqueta", "ComboBox1");
                    operador::clicar(port);
                    operador::tecla(Qt::Key_A, Qt::ControlModifier);
                    operador::digitar(silent.address());
                    operador::clicar(button("F_PreEtiqueta", "B_Pesquisa_Principal"));
                });
    driver.then([] { return visible("F_PreEtiquetaProduto"); },
                [] {
                    operador::clicar(button("F_PreEtiquetaProduto", "btnatualizar"));
                    auto& grid = control<QTreeView>("F_PreEtiquetaProduto", "cxGrid1");
                    QAbstractItemModel& grouped = *grid.model();
                    operador::clicar(grid, grouped.index(0, kSel, grouped.index(0, 0)));
                    operador::clicar(grid, grouped.index(0, kGerar, grouped.index(0, 0)));
                    operador::reescrever(grid, "3");
                    operador::clicar(button("F_PreEtiquetaProduto", "B_Print"));
                });
    driver.then([&driver] { return driver.messages.size() >= 2; },
                [] { operador::clicar(button("F_PreEtiquetaProduto", "B_Sair")); });
    driver.then([] { return !visible("F_PreEtiquetaProduto"); },
                [] { operador::clicar(button("F_PreEtiqueta", "B_Sair")); });
    exPreEtiqueta(0, 1);
    libExit();
    ASSERT_TRUE(driver.finished());

    ASSERT_EQ(driver.messages.size(), 3);
    EXPECT_EQ(driver.messages[0], confirm);
    EXPECT_TRUE(driver.messages[1].startsWith("A impressora da porta " + silent.address()))
        << driver.messages[1].toStdString();
    EXPECT_TRUE(driver.messages[2].startsWith("2 etiqueta(s) aguardam impressão."))
        << driver.messages[2].toStdString();

    ScreenDriver restart;
    QStringList offered;
    std::vector<std::string> states;
    restart.then([] { return visible("F_FilaImpressao"); },
                 [this, &offered, &states] {
                     states = journal();
                     auto& grid = control<QTableWidget>("F_FilaImpressao", "grade");
                     for (int row = 0; row < grid.rowCount(); ++row)
                         offered << grid.item(row, 2)->text();
                     operador::clicar(control<QPushButton>("F_FilaImpressao", "btnFechar"));
                 });
    restart.then([] { return visible("F_PreEtiqueta") && !visible("F_FilaImpressao"); },
                 [] { operador::clicar(button("F_PreEtiqueta", "B_Sair")); });
    dbSync(0, session->handle(), 0);
    exPreEtiqueta(0, 1);
    libExit();
    EXPECT_TRUE(restart.finished());
    EXPECT_EQ(states, std::vector<std::string>({"FALHA", "FILA", "FILA"}));
    EXPECT_EQ(offered, QStringList(2, QString::fromUtf8("Não impressa (execução anterior)")));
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
                        operador::clicar(button("F_PreEtiqueta", "B_Sair"));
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
