#include "labels/engine/LabelJobQueue.h"

#include <algorithm>
#include <exception>

#include "db/Exceptions.h"
#include "host/StandardMessage.h"
#include "host/UiHandOver.h"

namespace labels {

namespace {
constexpr int kUnexpectedErrorFontSize = 12;
}

LabelJobQueue::LabelJobQueue(unsigned workerCount) : workerCount_(std::max(2u, workerCount)) {}

LabelJobQueue::~LabelJobQueue() {
    waitForAll();
    {
        std::lock_guard guard(mutex_);
        stopping_ = true;
    }
    workAvailable_.notify_all();
    for (std::thread& worker : workers_)
        worker.join();
}

unsigned LabelJobQueue::defaultWorkerCount() {
    return std::max(2u, std::thread::hardware_concurrency());
}

LabelJobQueue& LabelJobQueue::global() {
    static LabelJobQueue queue;
    return queue;
}

void LabelJobQueue::enqueuePortJob(Job job) {
    enqueue(portJobs_, std::move(job));
}

void LabelJobQueue::enqueueSpoolerJob(Job job) {
    enqueue(spoolerJobs_, std::move(job));
}

void LabelJobQueue::enqueue(std::deque<Job>& queue, Job job) {
    {
        std::lock_guard guard(mutex_);
        startWorkersIfNeeded();
        queue.push_back(std::move(job));
    }
    workAvailable_.notify_one();
}

// Threads start with the first job, so a process that never prints starts none.
void LabelJobQueue::startWorkersIfNeeded() {
    if (!workers_.empty())
        return;
    for (unsigned i = 0; i < workerCount_; ++i)
        workers_.emplace_back([this] { workerLoop(); });
}

void LabelJobQueue::waitForAll() {
    std::unique_lock guard(mutex_);
    allDone_.wait(guard,
                  [&] { return portJobs_.empty() && spoolerJobs_.empty() && running_ == 0; });
}

std::size_t LabelJobQueue::pending() const {
    std::lock_guard guard(mutex_);
    return portJobs_.size() + spoolerJobs_.size() + running_;
}

bool LabelJobQueue::portJobReady() const {
    return !portJobRunning_ && !portJobs_.empty();
}

void LabelJobQueue::workerLoop() {
    std::unique_lock guard(mutex_);
    for (;;) {
        workAvailable_.wait(guard,
                            [&] { return stopping_ || portJobReady() || !spoolerJobs_.empty(); });
        if (stopping_)
            return;
        const bool isPortJob = portJobReady();
        std::deque<Job>& queue = isPortJob ? portJobs_ : spoolerJobs_;
        Job job = std::move(queue.front());
        queue.pop_front();
        ++running_;
        if (isPortJob)
            portJobRunning_ = true;

        guard.unlock();
        runGuarded(job);
        job = nullptr;
        guard.lock();

        --running_;
        if (isPortJob) {
            portJobRunning_ = false;
            // The next port job may be waiting for a worker that sleeps.
            workAvailable_.notify_one();
        }
        if (portJobs_.empty() && spoolerJobs_.empty() && running_ == 0)
            allDone_.notify_all();
    }
}

// A worker outlives its jobs: an error escaping a job is shown like any
// unexpected error of a label, never lost and never fatal to the process.
void LabelJobQueue::runGuarded(const Job& job) {
    try {
        job();
    } catch (const db::Abort&) {
    } catch (const std::exception& error) {
        const std::string message = error.what();
        host::uiHandOver().run(
            [&] { host::exibirMensagemPadrao(message, kUnexpectedErrorFontSize, true); });
    }
}

}  // namespace labels
