#pragma once
// What every route of the JSON API shares: answers, the storage guard, the
// body as an object and the account of the token.
#include <functional>
#include <optional>

#include <nlohmann/json.hpp>

#include "ApiRoutes.h"
#include "Storage.h"

namespace httplib {
struct Request;
struct Response;
}  // namespace httplib

namespace lsrv {

using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;

// Answers with a JSON body that is never cached.
void sendJson(httplib::Response& res, int status, const nlohmann::json& body);
// Wraps a handler: a storage failure is a 503, anything else thrown a 500, both logged.
Handler guarded(Handler fn);
// The body as a JSON object (an empty body is {}); false after answering 400.
bool readObject(const httplib::Request& req, httplib::Response& res, nlohmann::json& out);
// The account of the request's token; nullopt after answering 401 or 429.
std::optional<AccountRecord> authenticate(const httplib::Request& req, httplib::Response& res, ApiContext& ctx);

// The routes of each part of the API.
void addSaveRoutes(httplib::Server& svr, ApiContext& ctx);
void addLeaderboardRoutes(httplib::Server& svr, ApiContext& ctx);
void addAchievementRoutes(httplib::Server& svr, ApiContext& ctx);
void addAnalyticsRoutes(httplib::Server& svr, ApiContext& ctx);

}  // namespace lsrv
