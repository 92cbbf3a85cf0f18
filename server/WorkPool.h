#pragma once
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace bakery {

// A fixed set of threads for handlers that block (the store, password hashes), so
// the threads that move bytes never wait on them. The queue is bounded: past it
// the caller answers "busy" instead of piling up work it cannot do in time.
class WorkPool {
public:
    WorkPool(std::size_t threads, std::size_t maxQueued);
    ~WorkPool(); // finishes what is queued
    WorkPool(const WorkPool&) = delete;
    WorkPool& operator=(const WorkPool&) = delete;

    // False (job dropped) when the queue is full.
    bool TryPost(std::function<void()> job);

private:
    void Work();

    const std::size_t maxQueued_;
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<std::function<void()>> jobs_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

} // namespace bakery
