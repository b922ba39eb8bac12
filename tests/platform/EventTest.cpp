/*
 * Exercises CEvent through timed and infinite waits. Two tests stay on one thread, so a wait that
 * succeeds there can only mean the event was already signalled; the last blocks four threads on
 * one event and frees them with a single SetEvent.
 */
#include "platform/Event.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {
using Clock = std::chrono::steady_clock;

long long MsSince(Clock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}
} // namespace

TEST(Event, TimedWaitReportsWhetherSignalled)
{
    CEvent set(true);
    EXPECT_TRUE(set.Wait(0));
    EXPECT_TRUE(set.Lock(500));

    CEvent unset;
    const auto start = Clock::now();
    EXPECT_FALSE(unset.Wait(60));
    EXPECT_GE(MsSince(start), 60) << "a timed wait must wait its whole time-out";
    EXPECT_FALSE(unset.Wait(0));
}

TEST(Event, ManualResetStaysSignalledUntilReset)
{
    CEvent event;
    event.SetEvent();
    EXPECT_TRUE(event.Wait(0));
    EXPECT_TRUE(event.Wait(0)) << "a wait must not consume the signal";
    event.ResetEvent();
    EXPECT_FALSE(event.Wait(10));
    event.SetEvent();
    event.SetEvent();
    EXPECT_TRUE(event.Wait(0));
}

TEST(Event, SetReleasesEveryWaiterIncludingInfiniteOnes)
{
    CEvent event;
    std::atomic<int> released{0};
    std::vector<std::thread> waiters;
    for (int i = 0; i < 4; ++i)
        waiters.emplace_back([&, i] {
            // Odd indices wait without limit and even ones up to a minute, so the same signal has
            // to release both kinds of wait.
            if (i % 2 ? event.Wait(INFINITE) : event.Wait(60000))
                ++released;
        });
    // The zero checked next holds even if no thread has reached its wait yet; the pause makes it
    // likely that they are blocked when the signal comes.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(released.load(), 0);
    event.SetEvent();
    for (auto& waiter : waiters)
        waiter.join();
    EXPECT_EQ(released.load(), 4);
}
