#include "ApiRoutes.h"

#include <cctype>
#include <iostream>

#include <fmt/format.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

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
using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;

// Tries at new random ids before giving up (a clash of 128 random bits does not happen).
constexpr int kCreateAttempts = 3;

void sendJson(httplib::Response& res, int status, const json& body) {
    res.status = status;
    res.set_header("Cache-Control", "no-store");
    res.set_content(body.dump(-1, ' ', false, json::error_handler_t::replace), "application/json");
}

// A storage failure is a 503 for the client and a line with its cause for the operator.
Handler guarded(Handler fn) {
    return [fn = std::move(fn)](const httplib::Request& req, httplib::Response& res) {
        try {
            fn(req, res);
        } catch (const StorageError& e) {
            std::cerr << "lintar-server: storage: " << e.what() << "\n";
            sendError(res, 503, "The server's storage is unavailable; try again later");
        } catch (const std::exception& e) {
            std::cerr << "lintar-server: " << req.path << ": " << e.what() << "\n";
            sendError(res, 500, "The server could not answer this request");
        }
    };
}

// The body as a JSON object (an empty body is {}); false after answering 400.
bool readObject(const httplib::Request& req, httplib::Response& res, json& out) {
    if (req.body.empty()) {
        out = json::object();
        return true;
    }
    out = json::parse(req.body, nullptr, false);
    if (out.is_discarded() || !out.is_object()) {
        sendError(res, 400, "The body must be a JSON object");
        return false;
    }
    return true;
}

json accountJson(const AccountRecord& a) {
    return {{"accountId", a.id}, {"displayName", a.displayName}, {"roles", a.roles}};
}

std::string defaultDisplayName(const std::string& id) {
    std::string tag = id.substr(0, 4);
    for (auto& c : tag) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return "Pemain " + tag;
}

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

// The account of the request's token; nullopt after answering 401 or 429.
std::optional<AccountRecord> authenticate(const httplib::Request& req, httplib::Response& res, ApiContext& ctx) {
    const std::string header = req.get_header_value("Authorization");
    if (header.empty()) {
        sendError(res, 401, "This call needs the header Authorization: Bearer <token>");
        return std::nullopt;
    }
    constexpr std::string_view kBearer = "Bearer ";
    if (header.rfind(kBearer, 0) != 0 || !looksLikeToken(std::string_view(header).substr(kBearer.size()))) {
        sendError(res, 401, "The Authorization header must be Bearer and a token of 64 hex characters");
        return std::nullopt;
    }
    const std::string hash = sha256Hex(std::string_view(header).substr(kBearer.size()));
    auto account = ctx.storage.accountByTokenHash(hash);
    if (!account || !constantTimeEqual(account->tokenHash, hash)) {
        sendError(res, 401, "The token belongs to no account of this server; sign in again");
        return std::nullopt;
    }
    currentRequest().account = account->id;
    int retry = 0;
    if (!ctx.perAccount.allow(account->id, retry)) {
        res.set_header("Retry-After", std::to_string(retry));
        sendError(res, 429, fmt::format("Too many requests for this account; try again in {} s", retry));
        return std::nullopt;
    }
    return account;
}

}  // namespace

void addApiRoutes(httplib::Server& svr, ApiContext& ctx) {
    svr.Post("/api/v1/accounts", guarded([&ctx](const httplib::Request& req, httplib::Response& res) {
                 json body;
                 if (!readObject(req, res, body)) return;
                 std::optional<std::string> name;
                 if (body.contains("displayName")) {
                     if (!body["displayName"].is_string()) return sendError(res, 400, "displayName must be a text");
                     const auto checked = checkDisplayName(body["displayName"].get<std::string>());
                     if (!checked.ok) return sendError(res, 400, checked.why);
                     name = checked.value;
                 }
                 for (int attempt = 0; attempt < kCreateAttempts; ++attempt) {
                     const std::string id = newAccountId(), token = newToken();
                     const std::string displayName = name ? *name : defaultDisplayName(id);
                     if (ctx.storage.createAccount(id, displayName, sha256Hex(token), ctx.clock.nowUnix())) {
                         currentRequest().account = id;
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
                if (!ctx.storage.setDisplayName(account->id, checked.value))
                    return sendError(res, 401, "The account of this token no longer exists");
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
                 const auto r = ctx.storage.redeem(account->id, code, ctx.clock.todayIso(), ctx.clock.nowUnix());
                 json out = {{"outcome", outcomeName(r.outcome)}};
                 if (r.outcome == RedeemOutcome::Redeemed) out["prize"] = r.prize;
                 sendJson(res, 200, out);
             }));
}

}  // namespace lsrv
