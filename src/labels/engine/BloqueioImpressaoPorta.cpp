#include "labels/engine/BloqueioImpressaoPorta.h"

namespace labels {

BloqueioImpressaoPorta bloqueioImpressaoPorta;

void BloqueioImpressaoPorta::lock() {
    std::unique_lock guard(mutex_);
    const uint64_t ticket = nextTicket_++;
    turnChanged_.wait(guard, [&] { return nowServing_ == ticket; });
}

void BloqueioImpressaoPorta::unlock() {
    {
        std::lock_guard guard(mutex_);
        ++nowServing_;
    }
    // Every waiter checks whether the new number is its own.
    turnChanged_.notify_all();
}

}  // namespace labels
