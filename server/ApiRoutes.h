#pragma once
// The JSON API under /api/v1: sign-in, the account, coupon redemption, saved
// games, the gold leaderboard, achievements and analytics.
#include <atomic>
#include <cstdint>

namespace httplib {
class Server;
}

namespace lsrv {

class Storage;
class ServerClock;
class RateLimiter;

struct ApiContext {
    Storage& storage;
    const ServerClock& clock;
    RateLimiter& perAccount;
    int analyticsDays = 90;  // analytics events older than this are pruned
    std::atomic<std::int64_t> analyticsPrunedAt{0};
};

// Registers the API's routes; ctx must outlive the server.
void addApiRoutes(httplib::Server& svr, ApiContext& ctx);

}  // namespace lsrv
