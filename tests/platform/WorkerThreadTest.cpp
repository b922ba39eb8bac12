/*
 * Checks how a worker thread starts, stops, joins and restarts, using bodies that report back
 * through atomics and events. Most tests wait for the body's event before acting, so that the stop
 * meets a running body and not one still starting up. The finished flags then show whether a call
 * really waited for the body to end.
 */
#include "platform/WorkerThread.h"

#include "platform/Event.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

namespace {

// A worker that polls the flag and lingers a little after seeing it, so a
// stop that does not join would return before finished is set.
WorkerThread::Body PollingWorker(CEvent& running, std::atomic<bool>& finished)
{
    // The body holds references, so the event and the flag must outlive the thread; the tests
    // declare them before the worker, which is therefore destroyed first.
    return [&running, &finished](const WorkerThread::StopFlag& stop) {
        running.SetEvent();
        while (!stop.IsSet())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        finished = true;
    };
}

} // namespace

TEST(WorkerThread, StopSetsTheFlagAndJoins)
{
    CEvent running;
    std::atomic<bool> finished{false};
    WorkerThread worker;
    worker.Start(PollingWorker(running, finished));
    ASSERT_TRUE(running.Wait(5000));
    EXPECT_TRUE(worker.IsStarted());
    worker.Stop();
    EXPECT_TRUE(finished);
    EXPECT_FALSE(worker.IsStarted());
    worker.Stop(); // stopping a stopped worker is harmless
}

TEST(WorkerThread, DestructorStopsAndJoins)
{
    CEvent running;
    std::atomic<bool> finished{false};
    {
        WorkerThread worker;
        worker.Start(PollingWorker(running, finished));
        ASSERT_TRUE(running.Wait(5000));
    }
    EXPECT_TRUE(finished);
}

TEST(WorkerThread, StartStopsThePreviousRunFirst)
{
    CEvent firstRunning, secondRunning;
    std::atomic<bool> firstFinished{false}, secondFinished{false};
    WorkerThread worker;
    worker.Start(PollingWorker(firstRunning, firstFinished));
    ASSERT_TRUE(firstRunning.Wait(5000));
    worker.Start(PollingWorker(secondRunning, secondFinished));
    // Checked without a wait: Start itself must have joined the first body, including its 30 ms
    // linger.
    EXPECT_TRUE(firstFinished);
    ASSERT_TRUE(secondRunning.Wait(5000));
    EXPECT_FALSE(secondFinished) << "the new run must start with the flag cleared";
    worker.Stop();
    EXPECT_TRUE(secondFinished);
}

TEST(WorkerThread, JoinWaitsForTheWorkWithoutAskingToStop)
{
    WorkerThread worker;
    // Starts out true so that a false at the end proves the body stored what it read.
    std::atomic<bool> stopSeen{true};
    std::atomic<bool> finished{false};
    worker.Start([&](const WorkerThread::StopFlag& stop) {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        stopSeen = stop.IsSet();
        finished = true;
    });
    worker.Join();
    EXPECT_TRUE(finished);
    EXPECT_FALSE(stopSeen);
}

TEST(WorkerThread, StopFromTheWorkerItselfDoesNotDeadlock)
{
    auto worker = std::make_unique<WorkerThread>();
    std::atomic<bool> sawFlag{false};
    // The body uses a raw pointer because it runs while the unique_ptr may already be in reset. A
    // thread cannot join itself, so Stop called here can only raise the flag; the destructor then
    // joins, which makes sawFlag final before it is read.
    WorkerThread* self = worker.get();
    worker->Start([self, &sawFlag](const WorkerThread::StopFlag& stop) {
        self->Stop();
        sawFlag = stop.IsSet();
    });
    worker.reset();
    EXPECT_TRUE(sawFlag);
}
