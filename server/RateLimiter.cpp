/*
 * Refills buckets lazily: no timer runs, and the tokens due are worked out from the time passed
 * whenever a bucket is looked at. Refilled and Forget take no lock themselves and rely on the
 * caller holding the mutex.
 */
#include "RateLimiter.h"

#include <algorithm>
#include <cmath>

namespace bakery {

double RateLimiter::Refilled(const Bucket& bucket, Clock::time_point now) const {
    const double seconds = std::chrono::duration<double>(now - bucket.at).count();
    // Callers read the clock before they get the lock, so now may be earlier than bucket.at; the
    // negative span then counts as zero.
    return std::min(burst_, bucket.tokens + std::max(0.0, seconds) * rate_);
}

void RateLimiter::Forget(Clock::time_point now) {
    for (auto it = buckets_.begin(); it != buckets_.end();) {
        if (Refilled(it->second, now) >= burst_) it = buckets_.erase(it);
        else ++it;
    }
}

bool RateLimiter::Take(const std::string& peer, Clock::time_point now) {
    std::lock_guard lock(mutex_);
    if (buckets_.size() >= kSweepAt) Forget(now);
    auto [it, added] = buckets_.try_emplace(peer, Bucket{burst_, now});
    Bucket& bucket = it->second;
    bucket.tokens = Refilled(bucket, now);
    bucket.at = now;
    if (bucket.tokens < 1) return false;
    bucket.tokens -= 1;
    return true;
}

int RateLimiter::RetryAfter(const std::string& peer, Clock::time_point now) const {
    std::lock_guard lock(mutex_);
    auto found = buckets_.find(peer);
    if (found == buckets_.end() || rate_ <= 0) return 1;
    const double missing = 1 - Refilled(found->second, now);
    // At rate 0.5 with 0.5 tokens left, 0.5 is missing and the wait is 1 second.
    return std::max(1, static_cast<int>(std::ceil(missing / rate_)));
}

} // namespace bakery
