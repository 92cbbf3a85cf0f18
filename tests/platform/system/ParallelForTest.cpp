/*
 * Checks that a parallel loop calls its body once per index for each thread count tried, shares
 * the work with the calling thread, and throws a body's exception to the caller after the other
 * indices have run.
 */
#include "platform/system/ParallelFor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

using namespace bakery;

TEST(ParallelFor, EveryIndexRunsOnceWhateverTheThreadCount) {
    for (const std::size_t count : {std::size_t(0), std::size_t(1), std::size_t(3), std::size_t(997)})
        for (const unsigned threads : {0u, 1u, 4u, 64u}) {
            SCOPED_TRACE(std::to_string(count) + " calls on " + std::to_string(threads) + " threads");
            // With a count of 0 this is empty, so a single stray call would write out of bounds.
            std::vector<std::atomic<int>> runs(count);
            ParallelFor(
                count, [&](std::size_t i) { ++runs[i]; }, threads);
            for (std::size_t i = 0; i < count; ++i) ASSERT_EQ(runs[i].load(), 1) << "index " << i;
        }
}

TEST(ParallelFor, WorkIsSharedAndAFailureComesBackAfterTheRest) {
    std::mutex lock;
    std::set<std::thread::id> seen;
    ParallelFor(
        8,
        [&](std::size_t) {
            // Keeps each thread busy for a while; without it one thread could finish all eight
            // calls before another had started.
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            const std::lock_guard guard(lock);
            seen.insert(std::this_thread::get_id());
        },
        4);
    EXPECT_GT(seen.size(), 1u);
    EXPECT_LE(seen.size(), 4u);
    EXPECT_EQ(seen.count(std::this_thread::get_id()), 1u) << "the caller works too";

    std::atomic<int> finished{0};
    EXPECT_THROW(ParallelFor(
                     50,
                     [&](std::size_t i) {
                         if (i == 7) throw std::runtime_error("seven");
                         ++finished;
                     },
                     4),
                 std::runtime_error);
    // 50 indices less index 7, which throws before it is counted.
    EXPECT_EQ(finished.load(), 49);
}
