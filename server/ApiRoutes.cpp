/*
 * Registers the account and coupon routes and then lets the other parts of the API add theirs to
 * the same server. Each handler here runs inside guarded, so a storage failure thrown anywhere in
 * it still becomes an answer. Except for account creation, a handler first calls authenticate,
 * then reads the body, checks its fields and only then calls the storage. The helpers answer the
 * client themselves when they fail, so a handler must return at once and send nothing more.
 */
#include "ApiRoutes.h"

#include <cctype>
#include <iostream>

#include <fmt/format.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include "ApiSupport.h"
#include "HttpErrors.h"
#include "RateLimiter.h"
#include "RequestContext.h"
#include "ServerClock.h"
#include "Storage.h"
#include "Tokens.h"
#include "Validation.h"

namespace lsrv {

namespace {

using nlohmann::json;

// Tries at new random ids before giving up (a clash of 128 random bits does not happen).
constexpr int kCreateAttempts = 3;

// The account as clients see it; the record also carries the token's hash, which must stay out of
// this object.
json accountJson(const AccountRecord& a) {
    return {{"accountId", a.id}, {"displayName", a.displayName}, {"roles", a.roles}};
}

// The first four characters of the id in capitals serve as a tag: an id starting with 3fa9 gives
// "Pemain 3FA9". toupper is undefined for negative values, hence the cast to unsigned char.
std::string defaultDisplayName(const std::string& id) {
    std::string tag = id.substr(0, 4);
    for (auto& c : tag) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return "Pemain " + tag;
}

// These strings are part of the API, so changing one breaks clients that compare them. The return
// after the switch is reached only by a value outside the listed ones.
const char* outcomeName(RedeemOutcome o) {
    switch (o) {
        case RedeemOutcome::Redeemed: return "redeemed";
        case RedeemOutcome::AlreadyRedeemed: return "already_redeemed";
        case RedeemOutcome::NotFound: return "not_found";
        case RedeemOutcome::Ended: return "ended";
        case RedeemOutcome::UsedUp: return "used_up";
    }
    return "not_found";
}

}  // namespace

void addApiRoutes(httplib::Server& svr, ApiContext& ctx) {
    svr.Post("/api/v1/accounts", guarded([&ctx](const httplib::Request& req, httplib::Response& res) {
                 json body;
                 if (!readObject(req, res, body)) return;
                 std::optional<std::string> name;
                 // The name is optional here, unlike in the PUT below. Asking contains first
                 // matters because [] on a mutable JSON object inserts a missing key as null.
                 if (body.contains("displayName")) {
                     if (!body["displayName"].is_string()) return sendError(res, 400, "displayName must be a text");
                     const auto checked = checkDisplayName(body["displayName"].get<std::string>());
                     if (!checked.ok) return sendError(res, 400, checked.why);
                     name = checked.value;
                 }
                 // createAccount returning false leads to another round with a fresh id and token.
                 // The default name is built inside the loop because it derives from that round's
                 // id.
                 for (int attempt = 0; attempt < kCreateAttempts; ++attempt) {
                     const std::string id = newAccountId(), token = newToken();
                     const std::string displayName = name ? *name : defaultDisplayName(id);
                     if (ctx.storage.createAccount(id, displayName, sha256Hex(token), ctx.clock.nowUnix())) {
                         // No token came with this request, so authenticate did not run and the
                         // new account is noted here instead.
                         currentRequest().account = id;
                         // The storage was given only the token's hash, so this reply is the
                         // client's one chance to learn the token itself.
                         return sendJson(res, 201, {{"accountId", id}, {"displayName", displayName}, {"token", token}});
                     }
                 }
                 sendError(res, 500, "No account could be made; try again");
             }));

    svr.Get("/api/v1/me", guarded([&ctx](const httplib::Request& req, httplib::Response& res) {
                const auto account = authenticate(req, res, ctx);
                if (account) sendJson(res, 200, accountJson(*account));
            }));

    svr.Put("/api/v1/me", guarded([&ctx](const httplib::Request& req, httplib::Response& res) {
                auto account = authenticate(req, res, ctx);
                if (!account) return;
                json body;
                if (!readObject(req, res, body)) return;
                if (!body.contains("displayName") || !body["displayName"].is_string())
                    return sendError(res, 400, "The body must have displayName, a text");
                const auto checked = checkDisplayName(body["displayName"].get<std::string>());
                if (!checked.ok) return sendError(res, 400, checked.why);
                // The account can vanish between authenticate and this update; the client then
                // gets the same status as for an unknown token.
                if (!ctx.storage.setDisplayName(account->id, checked.value))
                    return sendError(res, 401, "The account of this token no longer exists");
                // Updating the local copy lets the reply show the new name without a second read.
                account->displayName = checked.value;
                sendJson(res, 200, accountJson(*account));
            }));

    svr.Post("/api/v1/coupons/redeem", guarded([&ctx](const httplib::Request& req, httplib::Response& res) {
                 const auto account = authenticate(req, res, ctx);
                 if (!account) return;
                 json body;
                 if (!readObject(req, res, body)) return;
                 if (!body.contains("code") || !body["code"].is_string())
                     return sendError(res, 400, "The body must have code, a text");
                 const std::string code = body["code"].get<std::string>();
                 if (code.size() > kMaxCodeBytes)
                     return sendError(res, 400, fmt::format("The code is longer than {} bytes", kMaxCodeBytes));
                 // A code no operator could have added is never looked up.
                 if (!couldBeCouponCode(code)) return sendJson(res, 200, {{"outcome", "not_found"}});
                 // A refused coupon is still a 200: the outcome field tells the client what
                 // happened, and prize is present only when this very call redeemed the code.
                 const auto r = ctx.storage.redeem(account->id, code, ctx.clock.todayIso(), ctx.clock.nowUnix());
                 json out = {{"outcome", outcomeName(r.outcome)}};
                 if (r.outcome == RedeemOutcome::Redeemed) out["prize"] = r.prize;
                 sendJson(res, 200, out);
             }));

    addSaveRoutes(svr, ctx);
    addLeaderboardRoutes(svr, ctx);
    addAchievementRoutes(svr, ctx);
    addAnalyticsRoutes(svr, ctx);
}

}  // namespace lsrv
