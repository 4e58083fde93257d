// The gold leaderboard under /api/v1/leaderboard/gold: scores only from the
// token's account, the best kept, top N and the caller's own rank.
#include <algorithm>
#include <charconv>
#include <chrono>
#include <memory>
#include <mutex>

#include <httplib.h>

#include "ApiSupport.h"
#include "HttpErrors.h"
#include "ServerClock.h"

namespace lsrv {

namespace {

using nlohmann::json;

// Entries of the top list when the client names none, and the most it may ask for.
constexpr int kDefaultTop = 10;
constexpr int kMaxTop = 100;
// How long the top list is served from memory: every client asks for it, and it changes
// slowly; a score posted to this process is seen at once, one posted to another within this.
constexpr auto kTopFreshFor = std::chrono::seconds(1);

// The top kMaxTop entries, read again when older than kTopFreshFor or after a new best here.
class TopCache {
public:
    std::vector<LeaderboardEntry> top(Storage& storage, int n) {
        std::lock_guard lock(mutex_);
        const auto now = std::chrono::steady_clock::now();
        if (!valid_ || now - readAt_ > kTopFreshFor) {
            entries_ = storage.goldTop(kMaxTop);
            readAt_ = now;
            valid_ = true;
        }
        return {entries_.begin(),
                entries_.begin() + std::min<std::size_t>(entries_.size(), static_cast<std::size_t>(n))};
    }
    void invalidate() {
        std::lock_guard lock(mutex_);
        valid_ = false;
    }

private:
    std::mutex mutex_;
    std::vector<LeaderboardEntry> entries_;
    std::chrono::steady_clock::time_point readAt_;
    bool valid_ = false;
};

}  // namespace

void addLeaderboardRoutes(httplib::Server& svr, ApiContext& ctx) {
    auto cache = std::make_shared<TopCache>();
    svr.Post("/api/v1/leaderboard/gold", guarded([&ctx, cache](const httplib::Request& req, httplib::Response& res) {
                 const auto account = authenticate(req, res, ctx);
                 if (!account) return;
                 json body;
                 if (!readObject(req, res, body)) return;
                 const auto score = body.find("score");
                 if (score == body.end() || !score->is_number_integer() ||
                     (score->is_number_unsigned() && score->get<std::uint64_t>() > INT64_MAX))
                     return sendError(res, 400, "score must be a whole number (64-bit)");
                 // A negative gold (after the clock penalty) counts as none.
                 const auto e = ctx.storage.postGoldScore(
                     account->id, std::max<std::int64_t>(0, score->get<std::int64_t>()), ctx.clock.nowUnix());
                 cache->invalidate();
                 sendJson(res, 200, {{"best", e.score}, {"rank", e.rank}});
             }));

    svr.Get("/api/v1/leaderboard/gold", guarded([&ctx, cache](const httplib::Request& req, httplib::Response& res) {
                const auto account = authenticate(req, res, ctx);
                if (!account) return;
                int top = kDefaultTop;
                if (req.has_param("top")) {
                    const std::string t = req.get_param_value("top");
                    const auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), top);
                    if (ec != std::errc() || p != t.data() + t.size() || top < 1 || top > kMaxTop)
                        return sendError(res, 400, "top must be a whole number from 1 to 100");
                }
                json list = json::array();
                for (const auto& e : cache->top(ctx.storage, top))
                    list.push_back({{"rank", e.rank}, {"displayName", e.displayName}, {"score", e.score}});
                json me = nullptr;
                if (const auto mine = ctx.storage.goldRankOf(account->id))
                    me = {{"rank", mine->rank}, {"score", mine->score}};
                sendJson(res, 200, {{"top", list}, {"me", me}});
            }));
}

}  // namespace lsrv
