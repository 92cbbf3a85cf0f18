#pragma once
#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace bakery::test {

// Time requests to 127.0.0.1:port, one after another on a thread, each timed from
// connect to close; a request that fails counts as 99 s.
class LatencyProbe {
public:
    LatencyProbe(int port, std::string request, std::chrono::milliseconds startAfter = {});
    ~LatencyProbe();
    LatencyProbe(const LatencyProbe&) = delete;
    LatencyProbe& operator=(const LatencyProbe&) = delete;

    // Stops probing; the seconds of every request, in order.
    std::vector<double> Stop();

private:
    std::atomic<bool> stop_ = false;
    std::mutex mutex_;
    std::vector<double> times_;
    std::thread thread_;
};

} // namespace bakery::test
