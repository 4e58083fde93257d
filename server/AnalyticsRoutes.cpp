// Analytics batches under /api/v1/analytics: checked whole, stored in one
// transaction, and pruned by the server after the days it keeps them.
#include <fmt/format.h>
#include <httplib.h>

#include "ApiSupport.h"
#include "HttpErrors.h"
#include "IsoTime.h"
#include "ServerClock.h"
#include "Validation.h"

namespace lsrv {

namespace {

using nlohmann::json;

// Events in one batch.
constexpr std::size_t kMaxEvents = 200;
// Longest event name and parameter, in bytes.
constexpr std::size_t kMaxEventText = 100;
// How often old events are pruned, at most.
constexpr std::int64_t kPruneEverySeconds = 3600;

// Fills out from one event and returns an empty string, or the reason for refusal. The event may
// be half filled when a reason comes back, so a caller must discard it then.
std::string readEvent(const json& e, AnalyticsEvent& out) {
    if (!e.is_object()) return "each event must be an object";
    const auto name = e.find("name"), param = e.find("param"), value = e.find("value"), at = e.find("at");
    if (name == e.end() || !name->is_string() || name->get<std::string>().empty()) return "an event needs a name";
    out.name = name->get<std::string>();
    if (param != e.end()) {
        if (!param->is_string()) return "param must be a text";
        out.param = param->get<std::string>();
    }
    // size() counts bytes, not characters: 50 letters of two bytes each just fit, 51 come to 102
    // bytes and are refused.
    if (out.name.size() > kMaxEventText || out.param.size() > kMaxEventText || !isValidUtf8(out.name) ||
        !isValidUtf8(out.param))
        return fmt::format("name and param must be valid UTF-8 of at most {} bytes", kMaxEventText);
    if (value != e.end()) {
        // The JSON library counts unsigned numbers as integers too, so 9223372036854775808 would
        // pass the first test and wrap to a negative int64_t; the second test stops it. 3.0 is a
        // float and is refused.
        if (!value->is_number_integer() || (value->is_number_unsigned() && value->get<std::uint64_t>() > INT64_MAX))
            return "value must be a whole number (64-bit)";
        out.value = value->get<std::int64_t>();
    }
    if (at == e.end() || !at->is_string()) return "at must be an ISO-8601 UTC time";
    const auto t = parseIsoUtc(at->get<std::string>());
    if (!t) return "at must be an ISO-8601 UTC time like 2026-12-24T10:05:00Z";
    out.at = *t;
    return {};
}

void pruneWhenDue(ApiContext& ctx, std::int64_t now) {
    // The stamp starts at 0, so the first batch after a start prunes. Of several requests that
    // read the same old stamp, the exchange lets one through and the others return.
    auto last = ctx.analyticsPrunedAt.load();
    if (now - last < kPruneEverySeconds || !ctx.analyticsPrunedAt.compare_exchange_strong(last, now)) return;
    // Widening before the multiplication keeps it out of int, which would overflow from 24856 days
    // on. With 90 days the cut-off lies 7776000 seconds back.
    ctx.storage.pruneAnalytics(now - static_cast<std::int64_t>(ctx.analyticsDays) * 86400);
}

}  // namespace

void addAnalyticsRoutes(httplib::Server& svr, ApiContext& ctx) {
    svr.Post("/api/v1/analytics", guarded([&ctx](const httplib::Request& req, httplib::Response& res) {
                 const auto account = authenticate(req, res, ctx);
                 if (!account) return;
                 json body;
                 if (!readObject(req, res, body)) return;
                 const auto events = body.find("events");
                 if (events == body.end() || !events->is_array())
                     return sendError(res, 400, "The body must have events, a list");
                 if (events->size() > kMaxEvents)
                     return sendError(res, 413, fmt::format("A batch holds at most {} events", kMaxEvents));
                 std::vector<AnalyticsEvent> batch(events->size());
                 // Every event is checked before storage is touched, so one bad event refuses the
                 // whole batch. The index in the message counts from 0.
                 for (std::size_t i = 0; i < batch.size(); ++i)
                     if (const auto why = readEvent((*events)[i], batch[i]); !why.empty())
                         return sendError(res, 400, fmt::format("event {}: {}; nothing was stored", i, why));
                 const auto now = ctx.clock.nowUnix();
                 pruneWhenDue(ctx, now);
                 ctx.storage.addAnalytics(account->id, batch, now);
                 sendJson(res, 202, {{"accepted", batch.size()}});
             }));
}

}  // namespace lsrv
