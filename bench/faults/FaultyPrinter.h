#pragma once

#include <condition_variable>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "capture-printer/CapturePrinter.h"

// A capture printer on one loopback port that keeps changing its fault:
// it works for a while, then refuses, resets, stalls, reports paper out or
// answers late, in turn, and works again. Each change restarts the printer on
// the same port and folder, cutting what it was receiving.
class FaultyPrinter {
public:
    explicit FaultyPrinter(std::filesystem::path folder);
    ~FaultyPrinter();
    FaultyPrinter(const FaultyPrinter&) = delete;
    FaultyPrinter& operator=(const FaultyPrinter&) = delete;

    std::string address() const;
    // Stops injecting faults and leaves the printer healthy; raises what
    // stopped the changes, when the printer could not start again.
    void heal();
    int faultsInjected() const;

private:
    void run();
    void changeFaults();
    void stopChanges();
    void restart(const capture::Faults& faults);

    const std::filesystem::path folder_;
    uint16_t port_ = 0;
    std::unique_ptr<capture::CapturePrinter> printer_;
    mutable std::mutex mutex_;
    std::condition_variable healed_;
    bool healing_ = false;
    int faultsInjected_ = 0;
    std::exception_ptr failure_;
    std::thread conductor_;
};
