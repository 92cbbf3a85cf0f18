#pragma once
#include <httplib.h>

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>

namespace bakery {

// The server's workers: one thread per connection, up to a cap, so a client that
// downloads slowly holds only its own thread and never makes the others queue.
// Past the cap, connections wait for the next thread that comes free.
class ConnectionThreads : public httplib::TaskQueue {
public:
    explicit ConnectionThreads(std::size_t maxThreads) : maxThreads_(maxThreads) {}
    ~ConnectionThreads() override { shutdown(); }

    void enqueue(std::function<void()> fn) override;
    // Waits for every connection in hand to end.
    void shutdown() override;

    // Serves fn, then whatever waits, until nothing does.
    void Work(std::function<void()> fn);

private:
    // Enough for the library's parsing and routing of the longest request line the
    // head gate lets through, with room to spare under the sanitizers.
    static constexpr std::size_t kStackBytes = std::size_t(4) << 20;

    const std::size_t maxThreads_;
    std::mutex mutex_;
    std::condition_variable idle_;
    std::deque<std::function<void()>> waiting_;
    std::size_t running_ = 0;
};

} // namespace bakery
