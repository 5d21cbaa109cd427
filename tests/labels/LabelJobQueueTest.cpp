#include "labels/engine/LabelJobQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <mutex>
#include <stdexcept>
#include <vector>

#include "ShownMessages.h"
#include "db/Exceptions.h"
#include "labels/engine/BloqueioImpressaoPorta.h"

using namespace std::chrono_literals;

TEST(LabelJobQueue, PortJobsRunOneAtATimeInArrivalOrderWhileSpoolerJobsRunBeside) {
    labels::LabelJobQueue queue(3);
    std::mutex orderMutex;
    std::vector<int> order;
    std::atomic<int> portJobsInside{0};
    std::atomic<bool> overlapped{false};
    std::promise<void> firstPortJobRan;
    std::shared_future<void> portJobRan = firstPortJobRan.get_future().share();
    std::atomic<bool> spoolerSawPortJob{false};

    // The spooler job runs while the first port job is still inside: it
    // would wait forever if spooler jobs queued behind port jobs.
    std::promise<void> spoolerDone;
    auto spoolerFinished = spoolerDone.get_future();
    for (int i = 0; i < 20; ++i) {
        queue.enqueuePortJob([&, i] {
            if (portJobsInside.fetch_add(1) != 0)
                overlapped = true;
            if (i == 0) {
                firstPortJobRan.set_value();
                spoolerFinished.wait();
            }
            std::this_thread::sleep_for(1ms);
            {
                std::lock_guard guard(orderMutex);
                order.push_back(i);
            }
            portJobsInside.fetch_sub(1);
        });
        if (i == 0)
            queue.enqueueSpoolerJob([&] {
                portJobRan.wait();
                spoolerSawPortJob = portJobsInside.load() == 1;
                spoolerDone.set_value();
            });
    }
    queue.waitForAll();

    EXPECT_EQ(queue.pending(), 0u);
    EXPECT_FALSE(overlapped);
    EXPECT_TRUE(spoolerSawPortJob);
    ASSERT_EQ(order.size(), 20u);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(order[i], i);
}

TEST(LabelJobQueue, WaitForAllCoversQueuedAndRunningJobs) {
    labels::LabelJobQueue queue(2);
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<int> finished{0};
    for (int i = 0; i < 3; ++i)
        queue.enqueuePortJob([&] {
            released.wait();
            ++finished;
        });
    queue.enqueueSpoolerJob([&] {
        released.wait();
        ++finished;
    });
    EXPECT_EQ(queue.pending(), 4u);

    auto waiting = std::async(std::launch::async, [&] { queue.waitForAll(); });
    EXPECT_EQ(waiting.wait_for(50ms), std::future_status::timeout);
    release.set_value();
    waiting.get();
    EXPECT_EQ(finished, 4);
    EXPECT_EQ(queue.pending(), 0u);
}

TEST(LabelJobQueue, AnErrorEndingAJobIsShownOnceAndTheWorkerGoesOn) {
    labels_test::ShownMessages messages;
    labels::LabelJobQueue queue(2);
    std::atomic<bool> laterJobRan{false};
    queue.enqueuePortJob([] { throw db::GeneralError("Falha inesperada"); });
    queue.enqueuePortJob([] { throw db::Abort(); });
    queue.enqueuePortJob([&] { laterJobRan = true; });
    queue.waitForAll();

    EXPECT_TRUE(laterJobRan);
    auto shown = messages.all();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "Falha inesperada");
    EXPECT_EQ(shown[0].fontSize, 12);
    EXPECT_TRUE(shown[0].sound);
}

TEST(BloqueioImpressaoPorta, GrantsWaitersInArrivalOrder) {
    labels::BloqueioImpressaoPorta lock;
    std::vector<int> order;
    std::vector<std::thread> waiters;
    lock.lock();
    for (int i = 0; i < 5; ++i) {
        waiters.emplace_back([&, i] {
            std::lock_guard guard(lock);
            order.push_back(i);
        });
        // Lets each waiter draw its ticket before the next one starts.
        std::this_thread::sleep_for(100ms);
    }
    lock.unlock();
    for (std::thread& waiter : waiters)
        waiter.join();
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
}
