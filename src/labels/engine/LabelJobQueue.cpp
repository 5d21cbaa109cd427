#include "labels/engine/LabelJobQueue.h"

#include <algorithm>
#include <exception>
#include <iterator>

#include "db/Exceptions.h"
#include "host/StandardMessage.h"
#include "host/UiHandOver.h"

namespace labels {

namespace {
constexpr int kUnexpectedErrorFontSize = 12;
}

LabelJobQueue::LabelJobQueue(unsigned spoolerWorkerCount)
    : spoolerWorkerCount_(std::max(1u, spoolerWorkerCount)) {}

LabelJobQueue::~LabelJobQueue() {
    waitForAll();
    {
        std::lock_guard guard(mutex_);
        stopping_ = true;
    }
    portJobAvailable_.notify_all();
    spoolerJobAvailable_.notify_all();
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
    enqueue(portJobs_, portJobAvailable_, std::move(job));
}

void LabelJobQueue::enqueueSpoolerJob(Job job) {
    enqueue(spoolerJobs_, spoolerJobAvailable_, std::move(job));
}

void LabelJobQueue::enqueuePortJobsFirst(std::vector<Job> jobs) {
    if (jobs.empty())
        return;
    {
        std::lock_guard guard(mutex_);
        startWorkersIfNeeded();
        portJobs_.insert(portJobs_.begin(), std::make_move_iterator(jobs.begin()),
                         std::make_move_iterator(jobs.end()));
    }
    portJobAvailable_.notify_one();
}

void LabelJobQueue::enqueue(std::deque<Job>& queue, std::condition_variable& available, Job job) {
    {
        std::lock_guard guard(mutex_);
        startWorkersIfNeeded();
        queue.push_back(std::move(job));
    }
    available.notify_one();
}

// Threads start with the first job, so a process that never prints starts none.
void LabelJobQueue::startWorkersIfNeeded() {
    if (!workers_.empty())
        return;
    workers_.emplace_back([this] { workerLoop(portJobs_, portJobAvailable_); });
    for (unsigned i = 0; i < spoolerWorkerCount_; ++i)
        workers_.emplace_back([this] { workerLoop(spoolerJobs_, spoolerJobAvailable_); });
}

void LabelJobQueue::waitForAll() {
    std::unique_lock guard(mutex_);
    allDone_.wait(guard, [&] { return idle(); });
}

std::size_t LabelJobQueue::pending() const {
    std::lock_guard guard(mutex_);
    return portJobs_.size() + spoolerJobs_.size() + running_;
}

bool LabelJobQueue::idle() const {
    return portJobs_.empty() && spoolerJobs_.empty() && running_ == 0;
}

void LabelJobQueue::workerLoop(std::deque<Job>& queue, std::condition_variable& available) {
    std::unique_lock guard(mutex_);
    for (;;) {
        available.wait(guard, [&] { return stopping_ || !queue.empty(); });
        if (stopping_)
            return;
        Job job = std::move(queue.front());
        queue.pop_front();
        ++running_;

        guard.unlock();
        runGuarded(job);
        job = nullptr;
        guard.lock();

        --running_;
        if (idle())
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
