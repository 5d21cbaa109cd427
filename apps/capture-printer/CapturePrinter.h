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

namespace capture {

// A stand-in for a network label printer: listens on a loopback TCP port and
// stores what each connection sends, once the sender closes it, as a numbered
// file ("000001.prn", "000002.prn", ...) in a folder, numbered in the order
// the connections arrived. Numbering goes on after the highest number the
// folder already holds, so the labels of earlier runs are kept. Serves the
// capture-printer program, tests and benchmarks alike.
class CapturePrinter {
public:
    // Port 0 takes a free port. Raises std::runtime_error when it cannot listen.
    explicit CapturePrinter(std::filesystem::path folder, uint16_t port = 0);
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

private:
    void serve();
    void acceptWaiting();
    bool readFrom(int connection);
    void store(int connection);

    const std::filesystem::path folder_;
    // The highest number stored in the folder before this printer started.
    const std::size_t before_;
    int listener_ = -1;
    int wakeUp_ = -1;
    uint16_t port_ = 0;
    std::size_t accepted_ = 0;
    // Open connections: descriptor -> (number, bytes so far).
    std::map<int, std::pair<std::size_t, std::string>> open_;

    mutable std::mutex mutex_;
    mutable std::condition_variable storedChanged_;
    std::size_t stored_ = 0;
    std::thread server_;
};

}  // namespace capture
