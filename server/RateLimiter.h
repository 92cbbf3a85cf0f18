#pragma once
#include <chrono>
#include <cstddef>
#include <mutex>
#include <string>
#include <unordered_map>

namespace bakery {

// A token bucket per client address: each request takes a token, tokens come back
// at `rate` per second up to `burst`. An address that sends no more than the rate
// is never refused; one that floods gets refused until it slows down.
class RateLimiter {
public:
    using Clock = std::chrono::steady_clock;

    RateLimiter(double rate, double burst) : rate_(rate), burst_(burst < 1 ? 1 : burst) {}

    // True when the address may go on; false: answer 429.
    bool Take(const std::string& peer, Clock::time_point now = Clock::now());
    // Whole seconds until the address has a token again (for Retry-After).
    int RetryAfter(const std::string& peer, Clock::time_point now = Clock::now()) const;

private:
    struct Bucket {
        double tokens = 0;
        Clock::time_point at;
    };
    double Refilled(const Bucket& bucket, Clock::time_point now) const;
    // Full buckets hold nothing worth remembering: a forgotten address starts full.
    void Forget(Clock::time_point now);

    static constexpr std::size_t kSweepAt = 50'000;
    const double rate_, burst_;
    mutable std::mutex mutex_;
    std::unordered_map<std::string, Bucket> buckets_;
};

} // namespace bakery
