#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace capture {

// A fault the printer reports in its host status answer.
enum class StatusFlag {
    None,
    PaperOut,
    Paused,
    HeadOpen,
    RibbonOut,
    BufferFull,
    UnderTemperature,
    OverTemperature
};

// How the printer misbehaves; the default is a healthy printer.
struct Faults {
    // Connections are refused (the port is bound, nobody listens).
    bool refuseConnections = false;
    // Each connection is reset once it has sent this many bytes (0: never).
    std::size_t resetAfterBytes = 0;
    // Every k-th connection is reset as soon as it is accepted (0: never).
    std::size_t resetEveryConnection = 0;
    // Connections are accepted and never read.
    bool stall = false;
    StatusFlag statusFlag = StatusFlag::None;
    // Each host status answer waits this long.
    std::chrono::milliseconds answerDelay{0};
};

// A stand-in for a network label printer: listens on a loopback TCP port,
// answers each host status question ("~HS") as a ZPL printer does, and
// stores the other bytes of each connection, once the sender closes it (or
// the printer resets it), as a numbered file ("000001.prn", ...) in a
// folder, numbered in the order the connections arrived. Numbering goes on
// after the highest number the folder already holds, so the labels of
// earlier runs are kept. Serves the capture-printer program, tests and
// benchmarks alike.
class CapturePrinter {
public:
    // Port 0 takes a free port. Raises std::runtime_error when it cannot listen.
    explicit CapturePrinter(std::filesystem::path folder, uint16_t port = 0, Faults faults = {});
    // Stops listening; connections still open are stored as they stand.
    ~CapturePrinter();
    CapturePrinter(const CapturePrinter&) = delete;
    CapturePrinter& operator=(const CapturePrinter&) = delete;

    uint16_t port() const { return port_; }
    const std::filesystem::path& folder() const { return folder_; }
    // "tcp://127.0.0.1:PORT", as a port name of the label engine.
    std::string address() const;

    std::size_t storedCount() const;
    // False when fewer than `count` connections were stored within the time.
    bool waitForStored(std::size_t count, std::chrono::milliseconds timeout) const;
    // The bytes of this printer's connection `number` (from 1).
    std::string stored(std::size_t number) const;
    std::filesystem::path fileOf(std::size_t number) const;

    // The three-string answer to "~HS" of a printer with this fault.
    static std::string hostStatusAnswer(StatusFlag flag);

private:
    using Clock = std::chrono::steady_clock;
    struct Connection {
        std::size_t number = 0;
        std::string bytes;
        std::size_t received = 0;
        std::vector<Clock::time_point> answersDue;
    };

    void serve();
    int msUntilNextAnswer() const;
    void acceptWaiting();
    bool readFrom(int connection);
    void takeQuestions(Connection& state);
    void sendDueAnswers();
    void reset(int connection);
    void store(int connection);

    const std::filesystem::path folder_;
    const Faults faults_;
    // The highest number stored in the folder before this printer started.
    const std::size_t before_;
    int listener_ = -1;
    int wakeUp_ = -1;
    uint16_t port_ = 0;
    std::size_t accepted_ = 0;
    std::map<int, Connection> open_;
    // Accepted and never read (stall).
    std::vector<int> stalled_;

    mutable std::mutex mutex_;
    mutable std::condition_variable storedChanged_;
    std::size_t stored_ = 0;
    std::thread server_;
};

}  // namespace capture
