// The gold leaderboard under /api/v1/leaderboard/gold: scores only from the
// token's account, the best kept, top N and the caller's own rank.
#include <charconv>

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

}  // namespace

void addLeaderboardRoutes(httplib::Server& svr, ApiContext& ctx) {
    svr.Post("/api/v1/leaderboard/gold", guarded([&ctx](const httplib::Request& req, httplib::Response& res) {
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
                 sendJson(res, 200, {{"best", e.score}, {"rank", e.rank}});
             }));

    svr.Get("/api/v1/leaderboard/gold", guarded([&ctx](const httplib::Request& req, httplib::Response& res) {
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
                for (const auto& e : ctx.storage.goldTop(top))
                    list.push_back({{"rank", e.rank}, {"displayName", e.displayName}, {"score", e.score}});
                json me = nullptr;
                if (const auto mine = ctx.storage.goldRankOf(account->id))
                    me = {{"rank", mine->rank}, {"score", mine->score}};
                sendJson(res, 200, {{"top", list}, {"me", me}});
            }));
}

}  // namespace lsrv
