// Saved games under /api/v1/saves: an account lists, reads and commits only
// its own; a conflict keeps the longer-played document and the other as a version.
#include <fmt/format.h>
#include <httplib.h>

#include "ApiSupport.h"
#include "HttpErrors.h"
#include "IsoTime.h"
#include "RequestLimits.h"
#include "ServerClock.h"
#include "Validation.h"

namespace lsrv {

namespace {

using nlohmann::json;

// Longest description of a saved game, in characters.
constexpr std::size_t kMaxDescriptionChars = 200;

// Shared by the list and the single read. The document itself is left out, so that a list stays
// small; the single read adds it as data.
json listedJson(const SaveRecord& r) {
    return {{"name", r.name},
            {"version", r.version},
            {"playedTimeMs", r.playedTimeMs},
            {"description", r.description},
            {"modifiedAt", isoUtc(r.modifiedAt)}};
}

// Counts the bytes that do not continue a character (10xxxxxx): "é" is C3 A9 and counts once. The
// count is right only for valid UTF-8, so the caller checks that first.
std::size_t utf8Chars(const std::string& s) {
    std::size_t n = 0;
    for (const unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
}

// Reads the commit of a PUT body; the reason when it cannot be used.
std::string readCommit(const json& body, SaveCommit& c) {
    // An absent baseVersion and a null one mean the same: the field of c keeps the value it was
    // made with.
    if (body.contains("baseVersion") && !body["baseVersion"].is_null()) {
        const auto& b = body["baseVersion"];
        // The type is tested first, because get throws on a text or an object. A number like 2.0
        // is a float to the JSON library and is refused too. Values above INT64_MAX are held as
        // unsigned and would turn negative in an int64.
        if (!b.is_number_integer() || b.get<std::int64_t>() < 1 ||
            (b.is_number_unsigned() && b.get<std::uint64_t>() > INT64_MAX))
            return "baseVersion must be null or a whole number of at least 1";
        c.baseVersion = b.get<std::int64_t>();
    }
    const auto played = body.find("playedTimeMs");
    // The same order as above: presence, type, range, then the value. Unlike baseVersion this
    // field is required, and 0 is allowed for a game just begun.
    if (played == body.end() || !played->is_number_integer() ||
        (played->is_number_unsigned() && played->get<std::uint64_t>() > INT64_MAX) || played->get<std::int64_t>() < 0)
        return "playedTimeMs must be a whole number of at least 0";
    c.playedTimeMs = played->get<std::int64_t>();
    const auto description = body.find("description");
    if (description != body.end()) {
        if (!description->is_string()) return "description must be a text";
        c.description = description->get<std::string>();
        if (!isValidUtf8(c.description)) return "description must be valid UTF-8";
        if (utf8Chars(c.description) > kMaxDescriptionChars)
            return fmt::format("description must be at most {} characters", kMaxDescriptionChars);
    }
    const auto data = body.find("data");
    if (data == body.end() || !data->is_string()) return "data must be a base64 text";
    c.data = data->get<std::string>();
    // Only the form is checked; the text is passed on to the storage still in base64.
    if (!isBase64(c.data)) return "data must be non-empty base64 (A-Z a-z 0-9 + / and = padding)";
    return {};
}

}  // namespace

void addSaveRoutes(httplib::Server& svr, ApiContext& ctx) {
    svr.Get("/api/v1/saves", guarded([&ctx](const httplib::Request& req, httplib::Response& res) {
                const auto account = authenticate(req, res, ctx);
                if (!account) return;
                json list = json::array();
                for (const auto& r : ctx.storage.saves(account->id)) list.push_back(listedJson(r));
                sendJson(res, 200, {{"saves", list}});
            }));

    // The pattern also matches an empty name, so a GET of /api/v1/saves/ reaches the name check
    // and gets a 400 with the rule, not a 404 for an unknown path.
    svr.Get(R"(/api/v1/saves/([^/]*))", guarded([&ctx](const httplib::Request& req, httplib::Response& res) {
                const auto account = authenticate(req, res, ctx);
                if (!account) return;
                const std::string name = req.matches[1];
                if (!isSaveName(name)) return sendError(res, 400, kSaveNameRule);
                const auto r = ctx.storage.save(account->id, name);
                if (!r) return sendError(res, 404, "This account has no saved game of that name");
                json out = listedJson(*r);
                out["data"] = r->data;
                sendJson(res, 200, out);
            }));

    svr.Put(R"(/api/v1/saves/([^/]*))", guarded([&ctx](const httplib::Request& req, httplib::Response& res) {
                const auto account = authenticate(req, res, ctx);
                if (!account) return;
                const std::string name = req.matches[1];
                // The name is checked before the body is parsed, and nothing reaches the storage
                // until both have passed.
                if (!isSaveName(name)) return sendError(res, 400, kSaveNameRule);
                json body;
                if (!readObject(req, res, body)) return;
                SaveCommit c;
                c.name = name;
                if (const auto why = readCommit(body, c); !why.empty()) return sendError(res, 400, why);
                const auto r = ctx.storage.commitSave(account->id, c, ctx.clock.nowUnix());
                if (r.outcome == CommitOutcome::TooManySaves)
                    return sendError(res, 403, "This account has as many saved games as the server keeps");
                // A commit that lost to the server's document is still a 200: the client must read
                // outcome to learn whether its own was taken. The version and played time come
                // from the storage's answer, not from the request.
                sendJson(res, 200,
                         {{"outcome", r.outcome == CommitOutcome::Committed ? "committed" : "kept_server"},
                          {"version", r.version},
                          {"playedTimeMs", r.playedTimeMs}});
            }));
}

}  // namespace lsrv
