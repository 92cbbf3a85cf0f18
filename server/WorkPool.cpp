/*
 * Posted jobs pass through one mutex-guarded queue to the workers, which start them in posting
 * order and drain it before the destructor's joins return.
 */
#include "WorkPool.h"

#include <algorithm>
#include <utility>

namespace bakery {

WorkPool::WorkPool(std::size_t threads, std::size_t maxQueued) : maxQueued_(maxQueued) {
    // With zero workers, accepted jobs would never run.
    threads = std::max<std::size_t>(1, threads);
    for (std::size_t i = 0; i < threads; ++i) threads_.emplace_back([this] { Work(); });
}

WorkPool::~WorkPool() {
    {
        std::lock_guard lock(mutex_);
        // Set under the lock, so no worker can miss it between testing the condition and sleeping.
        stopping_ = true;
    }
    ready_.notify_all();
    for (auto& thread : threads_) thread.join();
}

bool WorkPool::TryPost(std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        if (stopping_ || jobs_.size() >= maxQueued_) return false;
        jobs_.push_back(std::move(job));
    }
    ready_.notify_one();
    return true;
}

void WorkPool::Work() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(mutex_);
            ready_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            // Empty here means stopping; otherwise the wait continues.
            if (jobs_.empty()) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        // Runs unlocked, so other threads can post and take jobs meanwhile.
        job();
    }
}

} // namespace bakery
