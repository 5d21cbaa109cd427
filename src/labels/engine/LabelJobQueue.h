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
// jobs hold no idle thread. Port jobs run one at a time in arrival order
// (each takes bloqueioImpressaoPorta itself); spooler jobs run beside them on
// the other workers. A job that ends in an exception other than the silent
// abort has it shown in the standard message window.
class LabelJobQueue {
public:
    using Job = std::function<void()>;

    explicit LabelJobQueue(unsigned workerCount = defaultWorkerCount());
    // Waits for every queued and running job, then stops the workers.
    ~LabelJobQueue();
    LabelJobQueue(const LabelJobQueue&) = delete;
    LabelJobQueue& operator=(const LabelJobQueue&) = delete;

    void enqueuePortJob(Job job);
    void enqueueSpoolerJob(Job job);
    // Returns once every queued and running job has finished.
    void waitForAll();
    // Jobs queued or running.
    std::size_t pending() const;

    static unsigned defaultWorkerCount();
    // The process's queue, used by the label engine and by LibExit.
    static LabelJobQueue& global();

private:
    void enqueue(std::deque<Job>& queue, Job job);
    void startWorkersIfNeeded();
    void workerLoop();
    bool portJobReady() const;
    static void runGuarded(const Job& job);

    const unsigned workerCount_;
    mutable std::mutex mutex_;
    std::condition_variable workAvailable_;
    std::condition_variable allDone_;
    std::deque<Job> portJobs_;
    std::deque<Job> spoolerJobs_;
    std::size_t running_ = 0;
    bool portJobRunning_ = false;
    bool stopping_ = false;
    std::vector<std::thread> workers_;
};

}  // namespace labels
