/*
 * Spreads indexes over threads through a shared atomic counter: the caller and each helper claim
 * the next index until none is left, so a slow item delays only the thread running it. The first
 * exception is kept and thrown after the joins.
 */
#include "platform/system/ParallelFor.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace bakery {

void ParallelFor(std::size_t count, const std::function<void(std::size_t)>& work, unsigned maxThreads) {
    if (count == 0) return;
    if (maxThreads == 0) maxThreads = std::max(1u, std::thread::hardware_concurrency());
    // Count is at least 1 here, so threads - 1 cannot wrap; 3 items with 8 threads allowed give
    // two helpers plus the caller.
    const std::size_t threads = std::min<std::size_t>(count, maxThreads);
    std::atomic<std::size_t> next{0};
    std::exception_ptr failure;
    std::mutex failureLock;
    auto run = [&] {
        for (std::size_t i = next++; i < count; i = next++) {
            // An exception leaving a helper's thread function would end the program.
            try {
                work(i);
            } catch (...) {
                const std::lock_guard lock(failureLock);
                if (!failure) failure = std::current_exception();
            }
        }
    };
    std::vector<std::thread> helpers;
    helpers.reserve(threads - 1);
    for (std::size_t t = 1; t < threads; ++t) {
        try {
            helpers.emplace_back(run);
        } catch (const std::system_error&) {
            break; // no more threads to be had: the ones there share the work
        }
    }
    run();
    for (std::thread& t : helpers) t.join();
    if (failure) std::rethrow_exception(failure);
}

} // namespace bakery
