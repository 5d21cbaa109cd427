#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace labels {

// A lock that grants its waiters in arrival order (a ticket lock), so labels
// of port jobs print in the order they were queued. Meets BasicLockable, so
// std::lock_guard and std::unique_lock take it.
class BloqueioImpressaoPorta {
public:
    void lock();
    void unlock();

private:
    std::mutex mutex_;
    std::condition_variable turnChanged_;
    uint64_t nextTicket_ = 0;
    uint64_t nowServing_ = 0;
};

// The engine's one global port lock, held by a port job for the whole job.
extern BloqueioImpressaoPorta bloqueioImpressaoPorta;

}  // namespace labels
