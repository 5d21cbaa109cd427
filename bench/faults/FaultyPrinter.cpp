#include "FaultyPrinter.h"

#include <chrono>
#include <vector>

namespace {

using namespace std::chrono_literals;

constexpr auto kHealthyFor = 1500ms;
constexpr auto kFaultyFor = 400ms;

// Each fault of the table in turn; the late answers straddle the
// bench's send time-out, so one confirms slowly and the other fails.
const std::vector<capture::Faults>& faultCycle() {
    static const std::vector<capture::Faults> cycle{
        {.refuseConnections = true},
        {.resetAfterBytes = 100},
        {.resetEveryConnection = 3},
        {.stall = true},
        {.statusFlag = capture::StatusFlag::PaperOut},
        {.answerDelay = 50ms},
        {.statusFlag = capture::StatusFlag::HeadOpen},
        {.answerDelay = 600ms},
    };
    return cycle;
}

}  // namespace

FaultyPrinter::FaultyPrinter(std::filesystem::path folder) : folder_(std::move(folder)) {
    printer_ = std::make_unique<capture::CapturePrinter>(folder_);
    port_ = printer_->port();
    conductor_ = std::thread([this] { run(); });
}

FaultyPrinter::~FaultyPrinter() {
    stopChanges();
}

std::string FaultyPrinter::address() const {
    return "tcp://127.0.0.1:" + std::to_string(port_);
}

void FaultyPrinter::heal() {
    stopChanges();
    if (failure_)
        std::rethrow_exception(failure_);
}

void FaultyPrinter::stopChanges() {
    {
        std::lock_guard guard(mutex_);
        healing_ = true;
    }
    healed_.notify_all();
    if (conductor_.joinable())
        conductor_.join();
}

int FaultyPrinter::faultsInjected() const {
    std::lock_guard guard(mutex_);
    return faultsInjected_;
}

void FaultyPrinter::run() {
    try {
        changeFaults();
    } catch (const std::exception&) {
        failure_ = std::current_exception();
    }
}

void FaultyPrinter::changeFaults() {
    std::unique_lock guard(mutex_);
    for (std::size_t next = 0;; next = (next + 1) % faultCycle().size()) {
        if (healed_.wait_for(guard, kHealthyFor, [this] { return healing_; }))
            return;
        restart(faultCycle()[next]);
        ++faultsInjected_;
        const bool stop = healed_.wait_for(guard, kFaultyFor, [this] { return healing_; });
        restart({});
        if (stop)
            return;
    }
}

void FaultyPrinter::restart(const capture::Faults& faults) {
    printer_.reset();
    printer_ = std::make_unique<capture::CapturePrinter>(folder_, port_, faults);
}
