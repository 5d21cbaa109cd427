#pragma once

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "LoopbackListener.h"

// A network printer that confirms its first labels, then reads the next one
// whole and keeps silent about it until it is opened; from then on it
// confirms every label. A label held this way is one the printer has but
// never confirmed, as when a workstation dies while waiting for the answer.
class GatedPrinter {
public:
    explicit GatedPrinter(std::size_t confirmedBeforeGate);
    ~GatedPrinter();
    GatedPrinter(const GatedPrinter&) = delete;
    GatedPrinter& operator=(const GatedPrinter&) = delete;

    std::string address() const;
    void open();
    // Each label's bytes, without the status question, in the order received.
    std::vector<std::string> received() const;

private:
    void serve();
    void serveOne(int connection);
    bool mayAnswer(std::size_t number) const;

    const std::size_t confirmedBeforeGate_;
    labels_test::LoopbackListener listener_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::string> received_;
    bool open_ = false;
    bool stopping_ = false;
    std::thread server_;
};
