#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "model/blend/TableCache.h"

namespace {

using Cache = compositor::TableCache<int, int>;

// Counts the builds; each table holds its key times ten.
struct CountingBuild {
    std::atomic<int>* builds;
    int key;
    void operator()(int& table) const
    {
        builds->fetch_add(1);
        table = key * 10;
    }
};

std::shared_ptr<const int> Get(Cache& cache, int key, std::atomic<int>& builds)
{
    return cache.Get(key, CountingBuild{&builds, key});
}

// Workers asking for the same tables at once share one build of each.
TEST(TableCache, ThreadsShareOneBuildPerKey)
{
    Cache cache(8);
    std::atomic<int> builds{0};
    std::vector<std::thread> threads;
    std::atomic<bool> wrong{false};
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&] {
            for (int round = 0; round < 200; ++round)
                for (int key = 0; key < 4; ++key)
                    wrong = wrong || *Get(cache, key, builds) != key * 10;
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_FALSE(wrong);
    EXPECT_EQ(builds.load(), 4);
}

// The table used longest ago goes first; one still held stays valid.
TEST(TableCache, EvictsTheLeastRecentlyUsedAndKeepsHeldTablesAlive)
{
    Cache cache(2);
    std::atomic<int> builds{0};
    const std::shared_ptr<const int> held = Get(cache, 1, builds);
    Get(cache, 2, builds);
    Get(cache, 1, builds);  // 2 is now the oldest
    Get(cache, 3, builds);  // and goes
    EXPECT_EQ(builds.load(), 3);
    Get(cache, 1, builds);
    EXPECT_EQ(builds.load(), 3);
    Get(cache, 2, builds);
    EXPECT_EQ(builds.load(), 4);
    Get(cache, 4, builds);  // 1 goes while still held
    Get(cache, 5, builds);
    EXPECT_EQ(*held, 10);
    Get(cache, 1, builds);
    EXPECT_EQ(builds.load(), 7);
}

} // namespace
