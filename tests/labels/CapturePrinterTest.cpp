#include "capture-printer/CapturePrinter.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <QTemporaryDir>
#include <fstream>

namespace {

using namespace std::chrono_literals;

int connectTo(uint16_t port) {
    const int client = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    EXPECT_EQ(::connect(client, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    return client;
}

void send(int client, const std::string& bytes) {
    EXPECT_EQ(::send(client, bytes.data(), bytes.size(), 0), static_cast<ssize_t>(bytes.size()));
}

}  // namespace

TEST(CapturePrinter, NumbersConnectionsInArrivalOrderWhateverOrderTheyClose) {
    QTemporaryDir folder;
    capture::CapturePrinter printer(folder.path().toStdString());
    const int first = connectTo(printer.port());
    send(first, "^XA primeira");
    std::this_thread::sleep_for(50ms);
    const int second = connectTo(printer.port());
    send(second, "^XA segunda ^XZ");
    ::close(second);
    ASSERT_TRUE(printer.waitForStored(1, 5s));
    send(first, " ^XZ");
    ::close(first);
    ASSERT_TRUE(printer.waitForStored(2, 5s));

    EXPECT_EQ(printer.stored(1), "^XA primeira ^XZ");
    EXPECT_EQ(printer.stored(2), "^XA segunda ^XZ");
    EXPECT_EQ(printer.address(), "tcp://127.0.0.1:" + std::to_string(printer.port()));
}

TEST(CapturePrinter, KeepsWhatAConnectionStillOpenHasSentWhenItStops) {
    QTemporaryDir folder;
    const int client = [&] {
        capture::CapturePrinter printer(folder.path().toStdString());
        const int connected = connectTo(printer.port());
        send(connected, "^XA sem fim");
        return connected;
    }();
    ::close(client);
    std::ifstream file(folder.filePath("000001.prn").toStdString(), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), "^XA sem fim");
}

// A second run in the same folder keeps the first run's labels.
TEST(CapturePrinter, NumberingGoesOnAfterTheFilesAlreadyInTheFolder) {
    QTemporaryDir folder;
    std::ofstream(folder.filePath("000007.prn").toStdString()) << "^XA antiga ^XZ";
    std::ofstream(folder.filePath("notas.txt").toStdString()) << "12";
    capture::CapturePrinter printer(folder.path().toStdString());
    const int client = connectTo(printer.port());
    send(client, "^XA nova ^XZ");
    ::close(client);
    ASSERT_TRUE(printer.waitForStored(1, 5s));

    EXPECT_EQ(printer.fileOf(1).filename(), "000008.prn");
    EXPECT_EQ(printer.stored(1), "^XA nova ^XZ");
    std::ifstream earlier(folder.filePath("000007.prn").toStdString());
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(earlier), {}), "^XA antiga ^XZ");
}
