#include "TokenBucket.h"

#include <algorithm>

namespace bakery {

TokenBucket::TokenBucket(double burst, double perSecond, Clock clock)
    : burst_(burst), perSecond_(perSecond), clock_(std::move(clock)) {
    if (!clock_)
        clock_ = [] {
            return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
        };
}

bool TokenBucket::Take(const std::string& caller) {
    const double now = clock_();
    std::lock_guard<std::mutex> lock(mutex_);
    if (buckets_.size() > kForgetAbove) {
        std::erase_if(buckets_, [&](const auto& entry) {
            return entry.second.tokens + (now - entry.second.at) * perSecond_ >= burst_;
        });
    }
    auto [it, fresh] = buckets_.try_emplace(caller, Bucket{burst_, now});
    Bucket& b = it->second;
    b.tokens = std::min(burst_, b.tokens + (now - b.at) * perSecond_);
    b.at = now;
    if (b.tokens < 1) return false;
    b.tokens -= 1;
    return true;
}

} // namespace bakery
