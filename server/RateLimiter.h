#pragma once
// Token buckets per key (a client address, an account): a steady rate with a
// burst of twice the rate.
#include <chrono>
#include <mutex>
#include <string>
#include <unordered_map>

namespace lsrv {

class RateLimiter {
public:
    using Clock = std::chrono::steady_clock;

    // perSecond 0: no limit.
    explicit RateLimiter(double perSecond);

    // Takes one request for key; false when over the limit, with the seconds to wait.
    bool allow(const std::string& key, int& retryAfterSeconds, Clock::time_point now = Clock::now());
    bool enabled() const { return rate_ > 0; }

private:
    struct Bucket {
        double tokens;
        Clock::time_point last;
    };
    void prune(Clock::time_point now);

    double rate_;
    double burst_;
    std::mutex mutex_;
    std::unordered_map<std::string, Bucket> buckets_;
    std::size_t sincePrune_ = 0;
};

}  // namespace lsrv
