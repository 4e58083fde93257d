/*
 * Carries sign-in, open, read and commit over the scene's server connection and translates the
 * server's answers into the platform's saved-game types. Each call but read first looks up the
 * connection and, when it is missing or offline, posts its answer to the main thread instead of
 * giving it inside the call. An open fills a handle with version, played time and data; read
 * answers from that handle, and commit sends its version back as the base of the write. The class
 * keeps no state of its own, so the caller has to carry the handle from one call to the next.
 */
#include "game/cloud/ServerSavedGames.h"

#include <spdlog/spdlog.h>

#include "engine/MainThreadQueue.h"
#include "engine/Runtime.h"
#include "game/cloud/Base64.h"
#include "game/online/KuponChecker.h"
#include "game/online/ServerConnection.h"

namespace game::cloud {

namespace {

using platform::SavedGameStatus;

SavedGameStatus statusOf(const online::ApiResult& a) {
    if (a.ok()) return SavedGameStatus::Success;
    // Without an answer, only the error text "offline" means not signed in; other failures to
    // reach the server become NoAnswer. An answer that arrived but is not ok is Refused.
    if (!a.reached) return a.error == "offline" ? SavedGameStatus::NotSignedIn : SavedGameStatus::NoAnswer;
    return SavedGameStatus::Refused;
}

template <class Fn>
void later(Fn fn) {
    eng::Runtime::get().mainThread().post(std::move(fn));
}

std::optional<std::int64_t> intField(const nlohmann::json& j, const char* name) {
    // On a body that is not an object, find gives end(), so such an answer reads as having no
    // fields.
    const auto it = j.find(name);
    if (it == j.end() || !it->is_number_integer()) return std::nullopt;
    return it->get<std::int64_t>();
}

// An absent field and one of another type both give an empty text; a caller that must tell them
// apart has to test for the field itself.
std::string textField(const nlohmann::json& j, const char* name) {
    const auto it = j.find(name);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// The saved game an answer describes; false when the answer is not one.
bool readHandle(const nlohmann::json& body, platform::SavedGameHandle& h, bool withData) {
    const auto version = intField(body, "version");
    const auto played = intField(body, "playedTimeMs");
    if (!version || !played || *played < 0) return false;
    h.version = *version;
    h.playedTimeMs = *played;
    if (body.contains("description")) h.description = textField(body, "description");
    // Version and played time are already in h when the data fails to decode, so after false the
    // handle must not be used as it stands.
    if (withData) {
        auto data = fromBase64(textField(body, "data"));
        if (!data) return false;
        h.data = std::move(*data);
    }
    return true;
}

}  // namespace

void ServerSavedGames::signIn(std::function<void(std::optional<platform::SignedInPlayer>)> done) {
    online::ServerConnection* c = online::ServerConnection::find();
    if (!c || !c->online()) {
        later([done = std::move(done)] { done(std::nullopt); });
        return;
    }
    c->fetchAccountInfo([done = std::move(done)](std::optional<online::AccountInfo> info) {
        // An answer without an account id counts as not signed in.
        if (!info || info->accountId.empty()) {
            done(std::nullopt);
            return;
        }
        done(platform::SignedInPlayer{info->accountId, info->displayName, info->hasRole(KuponChecker::kDeveloperRole)});
    });
}

void ServerSavedGames::open(const std::string& name,
                            std::function<void(SavedGameStatus, platform::SavedGameHandle)> done) {
    online::ServerConnection* c = online::ServerConnection::find();
    if (!c || !c->online()) {
        later([done = std::move(done)] { done(SavedGameStatus::NotSignedIn, {}); });
        return;
    }
    c->callApi(
        "GET", "api/v1/saves/" + name, nullptr,
        [name, done = std::move(done)](online::ApiResult a) {
            platform::SavedGameHandle h;
            h.name = name;
            // No saved game of that name yet: it opens empty, and the first commit makes it.
            if (a.reached && a.status == 404) {
                done(SavedGameStatus::Success, h);
                return;
            }
            const SavedGameStatus s = statusOf(a);
            if (s != SavedGameStatus::Success) {
                done(s, h);
                return;
            }
            if (!readHandle(a.body, h, true)) {
                spdlog::warn("The server's saved game {} does not read as one", name);
                // A new handle with just the name replaces h, which readHandle may have filled in
                // part.
                done(SavedGameStatus::Refused, platform::SavedGameHandle{name, {}, 0, {}, {}});
                return;
            }
            done(SavedGameStatus::Success, std::move(h));
        },
        kMaxSavedGameAnswerBytes);
}

void ServerSavedGames::read(const platform::SavedGameHandle& game,
                            std::function<void(SavedGameStatus, std::vector<std::uint8_t>)> done) {
    // The open brought the data along: the read is answered from it.
    later([data = game.data, done = std::move(done)]() mutable { done(SavedGameStatus::Success, std::move(data)); });
}

void ServerSavedGames::commit(const platform::SavedGameHandle& game, std::vector<std::uint8_t> data,
                              const std::string& description, std::int64_t playedTimeMs,
                              std::function<void(platform::CommitAnswer)> done) {
    online::ServerConnection* c = online::ServerConnection::find();
    if (!c || !c->online()) {
        later([done = std::move(done)] { done({SavedGameStatus::NotSignedIn, false, {}}); });
        return;
    }
    // The base version tells the server which copy this write started from; null stands for a game
    // that had none when it was opened.
    nlohmann::json body = {{"baseVersion", game.version ? nlohmann::json(*game.version) : nlohmann::json(nullptr)},
                           {"playedTimeMs", playedTimeMs},
                           {"description", description},
                           {"data", toBase64(data)}};
    c->callApi(
        "PUT", "api/v1/saves/" + game.name, body,
        [name = game.name, description, done = std::move(done)](online::ApiResult a) {
            platform::CommitAnswer answer;
            answer.status = statusOf(a);
            answer.handle.name = name;
            if (answer.status != SavedGameStatus::Success) {
                done(std::move(answer));
                return;
            }
            const std::string outcome = textField(a.body, "outcome");
            // Only the two known outcomes count as an answer. The data is not asked for here, so
            // the handle comes back without it.
            if ((outcome != "committed" && outcome != "kept_server") || !readHandle(a.body, answer.handle, false)) {
                answer.status = SavedGameStatus::Refused;
                done(std::move(answer));
                return;
            }
            // With "kept_server" the status is still Success but stored is false, and the handle
            // then holds the version and played time from the answer. Callers must look at both.
            answer.stored = outcome == "committed";
            // After a stored commit, the description that was sent takes precedence over one in
            // the answer.
            if (answer.stored) answer.handle.description = description;
            done(std::move(answer));
        });
}

}  // namespace game::cloud
