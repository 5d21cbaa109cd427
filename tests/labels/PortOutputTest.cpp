#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <pty.h>
#include <sys/socket.h>
#include <unistd.h>
#include <QDir>
#include <QTemporaryDir>
#include <algorithm>
#include <fstream>
#include <thread>

#include "PrinterSettingsFile.h"
#include "ShownMessages.h"
#include "capture-printer/CapturePrinter.h"
#include "db/Exceptions.h"
#include "labels/engine/PaginaCodigoLegado.h"
#include "labels/engine/TGeraEtiquetaTesteira.h"
#include "labels/zpl/U_EtiquetaZPL.h"

using labels_test::PrinterSettingsFile;
using labels_test::ShownMessages;

namespace {

const std::string kZpl = "^XA^FO50,50^FDCorte bovino: Contrafilé ç/ osso^FS^XZ";

std::string readFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string portMessage(const std::string& port) {
    return "Problemas ao abrir conexão com a porta " + port + " da impressora !";
}

// A loopback port on which nothing listens: connections are refused.
uint16_t refusingPort() {
    const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(probe, reinterpret_cast<sockaddr*>(&address), length);
    ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(probe);
    return ntohs(address.sin_port);
}

// A printer that accepts connections (the kernel completes them) and never reads.
class DeafPrinter {
public:
    DeafPrinter() : socket_(::socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        const int small = 4096;
        ::setsockopt(socket_, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
        ::bind(socket_, reinterpret_cast<sockaddr*>(&address), length);
        ::listen(socket_, 4);
        ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
    }
    ~DeafPrinter() { ::close(socket_); }
    std::string address() const { return "tcp://127.0.0.1:" + std::to_string(port_); }

private:
    int socket_;
    uint16_t port_ = 0;
};

// A pseudo-terminal standing in for a serial port; the test reads the master.
class SerialPort {
public:
    SerialPort() {
        char name[256];
        ::openpty(&master_, &slave_, name, nullptr, nullptr);
        path_ = name;
        termios raw{};
        ::tcgetattr(slave_, &raw);
        ::cfmakeraw(&raw);
        ::tcsetattr(slave_, TCSANOW, &raw);
    }
    ~SerialPort() {
        ::close(master_);
        ::close(slave_);
    }
    const std::string& path() const { return path_; }
    std::string readAvailable() {
        std::string bytes;
        char buffer[4096];
        pollfd ready{master_, POLLIN, 0};
        while (::poll(&ready, 1, 200) > 0) {
            const ssize_t n = ::read(master_, buffer, sizeof buffer);
            if (n <= 0)
                break;
            bytes.append(buffer, static_cast<size_t>(n));
        }
        return bytes;
    }

private:
    int master_ = -1;
    int slave_ = -1;
    std::string path_;
};

class PortOutput : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        previousFolder = QDir::currentPath();
        QDir::setCurrent(folder.path());
    }
    void TearDown() override { QDir::setCurrent(previousFolder); }

    std::string pathOf(const std::string& name) const {
        return folder.filePath(QString::fromStdString(name)).toStdString();
    }

    QTemporaryDir folder;
    QString previousFolder;
    capture::CapturePrinter printer{folder.filePath("captured").toStdString()};
};

}  // namespace

TEST_F(PortOutput, TextReachesAFileAsUtf8WithOneLineBreakReplacingWhatWasThere) {
    PrinterSettingsFile settings({});
    writeFile(pathOf("label.prn"), std::string(500, 'x'));
    labels::enviarPortaImpressora(kZpl, pathOf("label.prn"));
    EXPECT_EQ(readFile(pathOf("label.prn")), kZpl + "\r\n");
}

// Written as files of the current folder, these reported labels printed
// that no printer got.
TEST_F(PortOutput, NamesThatAreNoDeviceAddressOrExistingFileAreRefusedAndWriteNothing) {
    PrinterSettingsFile settings({});
    writeFile(pathOf("existing"), "");
    const std::string refused[] = {"COM5",
                                   "LPT9",
                                   "impressora-linha3",
                                   "\\\\servidor\\etiquetas",
                                   "tsprn",
                                   "Tsprn",
                                   "LPT1 ",
                                   " LPT1",
                                   "",
                                   "existing",
                                   "./existing",
                                   "../existing",
                                   pathOf("no-such-folder/label.prn"),
                                   pathOf("missing"),
                                   folder.path().toStdString(),
                                   std::string(100000, 'L'),
                                   "/" + std::string(5000, 'x'),
                                   "LPT\xC3\x28"
                                   "1",
                                   pathOf("existing") + std::string(1, '\0') + "x"};
    for (const std::string& port : refused) {
        SCOPED_TRACE(port.substr(0, 60));
        try {
            labels::enviarPortaImpressora(kZpl, port);
            ADD_FAILURE() << "no error";
        } catch (const db::GeneralError& error) {
            const std::string text = error.what();
            std::string shownPort = port;
            std::replace(shownPort.begin(), shownPort.end(), '\0', '?');
            EXPECT_EQ(text.rfind(portMessage(shownPort) + "\r", 0), 0u);
            EXPECT_NE(text.find("Mapeie-a na seção [devices]"), std::string::npos);
        }
    }
    QDir current(folder.path());
    EXPECT_EQ(current.entryList(QDir::Files | QDir::Hidden | QDir::System),
              QStringList{"existing"});
    EXPECT_EQ(readFile(pathOf("existing")), "");
}

TEST_F(PortOutput, DeviceNamesTakeAnyLetterCaseAndATrailingColon) {
    SerialPort com2;
    PrinterSettingsFile settings({{"COM2", com2.path()}});
    for (const char* port : {"COM2", "com2", "Com2:"}) {
        labels::enviarPortaImpressora(kZpl, port);
        EXPECT_EQ(com2.readAvailable(), kZpl + "\r\n") << port;
    }
}

TEST_F(PortOutput, BlankTextIsNotSent) {
    PrinterSettingsFile settings({});
    labels::enviarPortaImpressora(" \r\n\t ", pathOf("label.prn"));
    EXPECT_FALSE(QFile::exists(QString::fromStdString(pathOf("label.prn"))));
}

TEST_F(PortOutput, DeviceNamesGoThroughTheDeviceMapInAnyLetterCase) {
    SerialPort com1;
    PrinterSettingsFile settings({{"COM1", com1.path()}, {"LPT2", printer.address()}});

    labels::enviarPortaImpressora(kZpl, "com1");
    EXPECT_EQ(com1.readAvailable(), kZpl + "\r\n");

    labels::enviarPortaImpressora(kZpl, "LPT2");
    ASSERT_TRUE(printer.waitForStored(1, std::chrono::seconds(5)));
    EXPECT_EQ(printer.stored(1), kZpl + "\r\n");
}

TEST_F(PortOutput, NetworkPrinterNamedDirectlyGetsOneConnectionPerText) {
    PrinterSettingsFile settings({});
    labels::enviarPortaImpressora("^XA^FDum^FS^XZ", printer.address());
    labels::enviarPortaImpressora("^XA^FDdois^FS^XZ", printer.address());
    ASSERT_TRUE(printer.waitForStored(2, std::chrono::seconds(5)));
    EXPECT_EQ(printer.stored(1), "^XA^FDum^FS^XZ\r\n");
    EXPECT_EQ(printer.stored(2), "^XA^FDdois^FS^XZ\r\n");
}

TEST_F(PortOutput, EveryPortFailureRaisesThePortMessageAndItsCause) {
    DeafPrinter deaf;
    PrinterSettingsFile settings({{"COM3", "/dev/no-such-serial-port"},
                                  {"LPT3", "tcp://127.0.0.1:" + std::to_string(refusingPort())},
                                  {"LPT4", deaf.address()}},
                                 {{"sendTimeoutMs", "300"}, {"connectTimeoutMs", "300"}});
    const std::string bigLabel(8 * 1024 * 1024, 'Z');
    struct Case {
        std::string port;
        std::string text;
        std::string cause;
    };
    for (const Case& c :
         {Case{"COM3", kZpl, "Não foi possível abrir \"/dev/no-such-serial-port\""},
          Case{"LPT3", kZpl, "Não foi possível conectar à impressora 127.0.0.1:"},
          Case{"LPT4", bigLabel, "A impressora da porta LPT4 parou de receber dados por 300 ms."},
          Case{"LPT4", kZpl, "A impressora da porta LPT4 não confirmou a etiqueta em 300 ms."},
          Case{"tcp://printer:notaport", kZpl, "Endereço de impressora inválido"}}) {
        SCOPED_TRACE(c.port);
        try {
            labels::enviarPortaImpressora(c.text, c.port);
            ADD_FAILURE() << "no error";
        } catch (const db::GeneralError& error) {
            const std::string text = error.what();
            EXPECT_EQ(text.rfind(portMessage(c.port) + "\r" + c.cause, 0), 0u) << text;
        }
    }
}

TEST_F(PortOutput, WritesToOnePortNeverInterleave) {
    SerialPort com1;
    PrinterSettingsFile settings({{"COM1", com1.path()}});
    const std::string a(256 * 1024, 'A');
    const std::string b(256 * 1024, 'B');
    std::atomic<bool> sending{true};
    std::string received;
    std::thread reader([&] {
        while (sending)
            received += com1.readAvailable();
        received += com1.readAvailable();
    });
    auto sender = [&](const std::string& label) {
        for (int i = 0; i < 3; ++i)
            labels::enviarPortaImpressora(label, "COM1");
    };
    std::thread first(sender, a);
    std::thread second(sender, b);
    first.join();
    second.join();
    sending = false;
    reader.join();

    // The stream is six whole labels, each followed by its line break.
    ASSERT_EQ(received.size(), 3 * (a.size() + 2) + 3 * (b.size() + 2));
    for (size_t at = 0; at < received.size(); at += a.size() + 2) {
        const std::string& label = received[at] == 'A' ? a : b;
        EXPECT_EQ(received.compare(at, label.size() + 2, label + "\r\n"), 0) << "at " << at;
    }
}

TEST_F(PortOutput, PrintFileReachesAPortAsOneLineInTheLegacyCodePage) {
    PrinterSettingsFile settings({{"LPT1", printer.address()}});
    const std::string file = pathOf("etiqueta_1");
    writeFile(file, labels::paraPaginaCodigoLegado("Produto: Acém\r\nPeso: 12,5\r\nLote 7\r\n"));
    ShownMessages messages;
    labels::TGeraEtiquetaTesteira job({}, false);

    EXPECT_FALSE(job.imprimirArquivoPorta(file, "LPT1"));
    ASSERT_TRUE(printer.waitForStored(1, std::chrono::seconds(5)));
    EXPECT_EQ(printer.stored(1), "Produto: Ac\xE9mPeso: 12,5Lote 7\r\n");
    EXPECT_TRUE(messages.all().empty());
}

TEST_F(PortOutput, MissingAndEmptyPrintFilesSendNothingAndShowNothing) {
    PrinterSettingsFile settings({});
    ShownMessages messages;
    labels::TGeraEtiquetaTesteira job({}, false);
    writeFile(pathOf("empty"), "");

    EXPECT_TRUE(job.imprimirArquivoPorta(pathOf("missing"), pathOf("out.prn")));
    EXPECT_TRUE(job.disparaSomErro);
    EXPECT_FALSE(job.imprimirArquivoPorta(pathOf("empty"), pathOf("out.prn")));
    EXPECT_FALSE(job.disparaSomErro);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(pathOf("out.prn"))));
    EXPECT_TRUE(messages.all().empty());
}

TEST_F(PortOutput, PrintFilePortFailuresShowTheirMessageInLargeType) {
    DeafPrinter deaf;
    PrinterSettingsFile settings(
        {{"LPT3", "tcp://127.0.0.1:" + std::to_string(refusingPort())}, {"LPT4", deaf.address()}},
        {{"sendTimeoutMs", "300"}, {"connectTimeoutMs", "300"}});
    const std::string small = pathOf("small");
    const std::string big = pathOf("big");
    writeFile(small, "^XA^XZ\r\n");
    writeFile(big, std::string(8 * 1024 * 1024, 'Z'));
    struct Case {
        std::string file;
        std::string port;
        std::string message;
    };
    for (const Case& c :
         {Case{small, "LPT3", "Problemas ao abrir a porta LPT3 da impressora !\rNão foi possível"},
          Case{big, "LPT4", "Problemas ao enviar dados para a impressora !\rA impressora da porta"},
          Case{small, "LPT4",
               "Problemas ao fechar a conexão com a impressora !\rA impressora da porta LPT4 não "
               "confirmou"},
          Case{small, "tcp://printer:notaport", portMessage("tcp://printer:notaport") + "\r"}}) {
        SCOPED_TRACE(c.port);
        ShownMessages messages;
        labels::TGeraEtiquetaTesteira job({}, false);
        EXPECT_TRUE(job.imprimirArquivoPorta(c.file, c.port));
        ASSERT_EQ(messages.all().size(), 1u);
        EXPECT_EQ(messages.all()[0].text.rfind(c.message, 0), 0u) << messages.all()[0].text;
        EXPECT_EQ(messages.all()[0].fontSize, 20);
        EXPECT_TRUE(messages.all()[0].sound);
    }
}

TEST_F(PortOutput, APrintFileThatFailsToReadIsReportedAndNotSent) {
    PrinterSettingsFile settings({});
    // Opens like a file, yet reading it fails (EIO).
    const std::string unreadable = "/proc/self/mem";
    ShownMessages messages;
    labels::TGeraEtiquetaTesteira job({}, false);
    EXPECT_TRUE(job.imprimirArquivoPorta(unreadable, pathOf("out.prn")));
    EXPECT_EQ(messages.texts(), std::vector<std::string>{
                                    "Problemas ao ler o arquivo de impressão \"/proc/self/mem\"!"});
    EXPECT_FALSE(QFile::exists(QString::fromStdString(pathOf("out.prn"))));
}

TEST_F(PortOutput, GenericWithoutASpoolerIsAPortFailure) {
    PrinterSettingsFile settings({});
    const std::string file = pathOf("etiqueta_9");
    writeFile(file, "^XA^XZ\r\n");
    const QByteArray previous = qgetenv("CUPS_SERVER");
    qputenv("CUPS_SERVER",
            QByteArray::fromStdString("127.0.0.1:" + std::to_string(refusingPort())));
    ShownMessages messages;
    // libcups reads CUPS_SERVER once per thread.
    std::thread([&] {
        try {
            labels::enviarPortaImpressora(kZpl, "Generic");
            ADD_FAILURE() << "no error";
        } catch (const db::GeneralError& error) {
            EXPECT_EQ(std::string(error.what()).rfind(portMessage("Generic") + "\r", 0), 0u);
        }
        labels::TGeraEtiquetaTesteira job({}, false);
        EXPECT_TRUE(job.imprimirArquivoPorta(file, "GENERIC"));
    }).join();
    if (previous.isEmpty())
        qunsetenv("CUPS_SERVER");
    else
        qputenv("CUPS_SERVER", previous);
    ASSERT_EQ(messages.texts().size(), 1u);
    EXPECT_EQ(messages.texts()[0].rfind(portMessage("GENERIC") + "\r", 0), 0u);
}
