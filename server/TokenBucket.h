#pragma once
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <unordered_map>

namespace bakery {

// Per-caller rate limit of a costly handler: each caller (an address) holds up to
// `burst` tokens, refilled at `perSecond`; a request spends one or is turned away.
// Safe from the connection threads. Callers that have filled up again are forgotten
// once the table grows, so a flood of addresses cannot grow it without bound.
class TokenBucket {
public:
    using Clock = std::function<double()>; // seconds, steady
    TokenBucket(double burst, double perSecond, Clock clock = {});

    bool Take(const std::string& caller);

private:
    struct Bucket {
        double tokens = 0;
        double at = 0;
    };
    static constexpr size_t kForgetAbove = 4096;

    double burst_, perSecond_;
    Clock clock_;
    std::mutex mutex_;
    std::unordered_map<std::string, Bucket> buckets_;
};

} // namespace bakery
