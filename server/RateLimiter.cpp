/*
 * Refills a key's bucket only when that key asks again, from the time since its last request; one
 * mutex guards the whole map, and every 4096th call sweeps it first.
 */
#include "RateLimiter.h"

#include <algorithm>
#include <cmath>

namespace lsrv {

namespace {

// Requests between two sweeps that forget the full buckets (a full bucket is the same as none).
constexpr std::size_t kPruneEvery = 4096;

}  // namespace

// At least 1: a rate of 0.2 would otherwise hold 0.4 tokens and never reach the one a request
// costs.
RateLimiter::RateLimiter(double perSecond) : rate_(perSecond), burst_(std::max(1.0, perSecond * 2)) {}

bool RateLimiter::allow(const std::string& key, int& retryAfterSeconds, Clock::time_point now) {
    if (rate_ <= 0) return true;
    std::lock_guard lock(mutex_);
    if (++sincePrune_ >= kPruneEvery) prune(now);
    auto [it, fresh] = buckets_.try_emplace(key, Bucket{burst_, now});
    Bucket& b = it->second;
    if (!fresh) {
        const double elapsed = std::chrono::duration<double>(now - b.last).count();
        b.tokens = std::min(burst_, b.tokens + std::max(0.0, elapsed) * rate_);
        b.last = now;
    }
    if (b.tokens >= 1) {
        b.tokens -= 1;
        return true;
    }
    // With a rate of 0.5 and 0.2 tokens left, 0.8 are missing: 1.6 s, told as 2.
    retryAfterSeconds = std::max(1, static_cast<int>(std::ceil((1 - b.tokens) / rate_)));
    return false;
}

void RateLimiter::prune(Clock::time_point now) {
    sincePrune_ = 0;
    std::erase_if(buckets_, [&](const auto& kv) {
        const double elapsed = std::chrono::duration<double>(now - kv.second.last).count();
        return kv.second.tokens + elapsed * rate_ >= burst_;
    });
}

}  // namespace lsrv
