#include "ConnectionThreads.h"

#include <thread>
#include <utility>

namespace bakery {

void ConnectionThreads::enqueue(std::function<void()> fn) {
    std::unique_lock lock(mutex_);
    if (running_ >= maxThreads_) {
        waiting_.push_back(std::move(fn));
        return;
    }
    ++running_;
    lock.unlock();
    try {
        std::thread([this, fn]() mutable { Work(std::move(fn)); }).detach();
    } catch (const std::system_error&) {
        // No thread to be had: the connection waits for one that ends.
        lock.lock();
        --running_;
        if (running_ == 0) {
            // Nobody would ever take it; serve it here rather than drop it.
            lock.unlock();
            fn();
            return;
        }
        waiting_.push_back(std::move(fn));
    }
}

void ConnectionThreads::Work(std::function<void()> fn) {
    for (;;) {
        fn();
        std::lock_guard lock(mutex_);
        if (waiting_.empty()) {
            --running_;
            // The last touch of this object: shutdown() may destroy it once it sees zero.
            idle_.notify_all();
            return;
        }
        fn = std::move(waiting_.front());
        waiting_.pop_front();
    }
}

void ConnectionThreads::shutdown() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return running_ == 0; });
}

} // namespace bakery
