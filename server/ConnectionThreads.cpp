#include "ConnectionThreads.h"

#include <pthread.h>

#include <utility>

namespace bakery {
namespace {

struct Start {
    ConnectionThreads* owner;
    std::function<void()> task;
};

void* Run(void* data) {
    Start* start = static_cast<Start*>(data);
    ConnectionThreads* owner = start->owner;
    std::function<void()> task = std::move(start->task);
    delete start;
    owner->Work(std::move(task));
    return nullptr;
}

} // namespace

void ConnectionThreads::enqueue(std::function<void()> fn) {
    std::unique_lock lock(mutex_);
    if (running_ >= maxThreads_) {
        waiting_.push_back(std::move(fn));
        return;
    }
    ++running_;
    lock.unlock();
    // A small stack: with the default 8 MB, starting a thread while a thousand
    // others run took near 3 ms, and a burst of clients queued behind the starts.
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, kStackBytes);
    pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
    auto* start = new Start{this, fn};
    pthread_t thread;
    const int failed = pthread_create(&thread, &attributes, Run, start);
    pthread_attr_destroy(&attributes);
    if (!failed) return;
    delete start;
    lock.lock();
    --running_;
    if (running_ == 0) {
        // No thread to be had and none that would take it later: serve it here.
        lock.unlock();
        fn();
        return;
    }
    waiting_.push_back(std::move(fn));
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
