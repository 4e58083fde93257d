// Achievements under /api/v1/achievements: the game's eight, with progress per
// account that only rises.
#include <algorithm>
#include <cmath>

#include <httplib.h>

#include "../src/platform/GameService.h"
#include "ApiSupport.h"
#include "HttpErrors.h"

namespace lsrv {

namespace {

using nlohmann::json;

namespace ach = platform::achievements;
// This list sets both which ids a post may name and the order of the answer to a GET.
const char* const kAchievements[] = {ach::kMillionGold,  ach::kBillionGold,      ach::kTrillionGold,
                                     ach::kFactoryRoute, ach::kTownSquareRoute,  ach::kVocalLessons,
                                     ach::kSalon,        ach::kDrummerThreeCalls};
// Progress is kept in hundredths of a percent.
constexpr std::int64_t kFull = 10000;

bool known(const std::string& id) {
    return std::any_of(std::begin(kAchievements), std::end(kAchievements), [&](const char* a) { return id == a; });
}

// Turns stored hundredths into the percent clients see: 3350 becomes 33.5 and stays locked, while
// unlocked needs the full 10000.
json itemJson(const std::string& id, std::int64_t hundredths) {
    return {{"id", id}, {"progress", static_cast<double>(hundredths) / 100.0}, {"unlocked", hundredths >= kFull}};
}

}  // namespace

// Registers the two routes. Both handlers stop as soon as authenticate yields no account, and both
// build their items with itemJson, so a GET and a POST answer in the same form. The handlers keep
// a reference to ctx, which must therefore outlive the server's use of them.
void addAchievementRoutes(httplib::Server& svr, ApiContext& ctx) {
    svr.Get("/api/v1/achievements", guarded([&ctx](const httplib::Request& req, httplib::Response& res) {
                const auto account = authenticate(req, res, ctx);
                if (!account) return;
                const auto stored = ctx.storage.achievements(account->id);
                json list = json::array();
                for (const char* id : kAchievements) {
                    // An achievement with no stored row is still listed, at progress 0, so the
                    // answer has the whole list even for a new account.
                    std::int64_t p = 0;
                    for (const auto& s : stored)
                        if (s.id == id) p = s.progressHundredths;
                    list.push_back(itemJson(id, p));
                }
                sendJson(res, 200, {{"achievements", list}});
            }));

    // The pattern also matches an empty id, which known() then refuses with 404.
    svr.Post(R"(/api/v1/achievements/([^/]*))", guarded([&ctx](const httplib::Request& req, httplib::Response& res) {
                 const auto account = authenticate(req, res, ctx);
                 if (!account) return;
                 const std::string id = req.matches[1];
                 if (!known(id)) return sendError(res, 404, "No achievement of that id");
                 json body;
                 if (!readObject(req, res, body)) return;
                 const auto progress = body.find("progress");
                 // The type is tested before the value is read, since get<double>() throws on a
                 // string or an object.
                 if (progress == body.end() || !progress->is_number() || !std::isfinite(progress->get<double>()))
                     return sendError(res, 400, "progress must be a number");
                 // Out-of-range numbers are accepted and pulled to the nearest end: 150 counts as
                 // 100 and -5 as 0.
                 const double clamped = std::clamp(progress->get<double>(), 0.0, 100.0);
                 // Rounds to the nearest hundredth, so 33.337 is passed on as 3334. The answer is
                 // built from the value the storage returns, not from the number posted.
                 const auto stored = ctx.storage.raiseAchievement(account->id, id, std::llround(clamped * 100.0));
                 sendJson(res, 200, itemJson(id, stored));
             }));
}

}  // namespace lsrv
