#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace labels {

// Label jobs wait here and run on a bounded set of worker threads, so queued
// jobs hold no idle thread. Port jobs run one at a time in arrival order on a
// worker of their own (each takes bloqueioImpressaoPorta itself); spooler jobs
// run on a bounded pool of other workers, so spooler jobs waiting on the
// operator never hold back a port job. A job that ends in an exception other
// than the silent abort has it shown in the standard message window.
class LabelJobQueue {
public:
    using Job = std::function<void()>;

    explicit LabelJobQueue(unsigned spoolerWorkerCount = defaultWorkerCount());
    // Waits for every queued and running job, then stops the workers.
    ~LabelJobQueue();
    LabelJobQueue(const LabelJobQueue&) = delete;
    LabelJobQueue& operator=(const LabelJobQueue&) = delete;

    void enqueuePortJob(Job job);
    void enqueueSpoolerJob(Job job);
    // Puts port jobs ahead of those waiting, in the given order.
    void enqueuePortJobsFirst(std::vector<Job> jobs);
    // Returns once every queued and running job has finished.
    void waitForAll();
    // Jobs queued or running.
    std::size_t pending() const;

    static unsigned defaultWorkerCount();
    // The process's queue, used by the label engine and by LibExit.
    static LabelJobQueue& global();

private:
    void enqueue(std::deque<Job>& queue, std::condition_variable& available, Job job);
    void startWorkersIfNeeded();
    void workerLoop(std::deque<Job>& queue, std::condition_variable& available);
    bool idle() const;
    static void runGuarded(const Job& job);

    const unsigned spoolerWorkerCount_;
    mutable std::mutex mutex_;
    std::condition_variable portJobAvailable_;
    std::condition_variable spoolerJobAvailable_;
    std::condition_variable allDone_;
    std::deque<Job> portJobs_;
    std::deque<Job> spoolerJobs_;
    std::size_t running_ = 0;
    bool stopping_ = false;
    std::vector<std::thread> workers_;
};

}  // namespace labels
