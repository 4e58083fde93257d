/*
 * Passes progress and scores to the scene's ServerConnection as POST calls and opens the boards
 * named in the scene data. awake installs the object as the platform's game service and onDestroy
 * withdraws it, with installed_ remembering whether this object did so. Each report looks the
 * connection up anew and gives its outcome to the optional callback, for a refused call as for an
 * answered one.
 */
#include "game/online/ServerGameService.h"

#include <spdlog/spdlog.h>

#include "engine/GameObject.h"
#include "engine/MainThreadQueue.h"
#include "engine/SceneLoader.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "game/online/BoardScreens.h"
#include "game/online/ServerConnection.h"

namespace game::online {

namespace {

// Longest identifier of an achievement or leaderboard put into a path.
constexpr std::size_t kMaxPathId = 64;

// A failure answered like a request: on a later drain of the main-thread queue.
void failLater(std::function<void(bool)> done) {
    // Calling an empty std::function throws, so without a callback nothing is queued.
    if (!done) return;
    eng::Runtime::get().mainThread().post([done = std::move(done)] { done(false); });
}

}  // namespace

// No slash, dot, percent or question mark is allowed, so an accepted identifier stays one segment
// of the path it is appended to: "gold_100" passes, "Gold" and "a/b" do not.
bool isServicePathId(const std::string& id) {
    if (id.empty() || id.size() > kMaxPathId) return false;
    for (char c : id)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
    return true;
}

void ServerGameService::load(const nlohmann::json& d, eng::SceneLoader& loader) {
    loader.ref(d, "leaderboard", leaderboard);
    loader.ref(d, "achievements", achievements);
}

void ServerGameService::visitRefs(eng::RefVisitor& v) {
    v(leaderboard);
    v(achievements);
}

void ServerGameService::awake() {
    ServerConnection* c = ServerConnection::find();
    // A service chosen earlier is kept; installed_ then stays false and onDestroy leaves that
    // service alone.
    if (!c || !c->online() || platform::chosenGameService()) return;
    platform::setGameService(this);
    installed_ = true;
}

void ServerGameService::onDestroy() {
    // Another service may have been set since awake, so the pointer is cleared only while it still
    // points here.
    if (installed_ && platform::chosenGameService() == this) platform::setGameService(nullptr);
    installed_ = false;
}

bool ServerGameService::isSignedIn() const {
    const ServerConnection* c = ServerConnection::find();
    return c && c->online() && c->account();
}

void ServerGameService::reportProgress(const std::string& achievementId, double progress,
                                       std::function<void(bool)> done) {
    ServerConnection* c = ServerConnection::find();
    if (!c || !c->online() || !isServicePathId(achievementId)) {
        failLater(std::move(done));
        return;
    }
    // callApi signs in by itself, so isSignedIn need not be true here. The callback captures done
    // but not this, so it does not need the component to outlive the request.
    c->callApi("POST", "api/v1/achievements/" + achievementId, {{"progress", progress}},
               [done = std::move(done)](ApiResult a) {
                   if (done) done(a.ok());
               });
}

void ServerGameService::reportScore(const std::string& leaderboardId, std::int64_t score,
                                    std::function<void(bool)> done) {
    ServerConnection* c = ServerConnection::find();
    if (!c || !c->online() || !isServicePathId(leaderboardId)) {
        failLater(std::move(done));
        return;
    }
    c->callApi("POST", "api/v1/leaderboard/" + leaderboardId, {{"score", score}},
               [done = std::move(done)](ApiResult a) {
                   // ok() needs a 2xx status and a JSON object as the body, so a 204 without a
                   // body is reported as false.
                   if (done) done(a.ok());
               });
}

void ServerGameService::showLeaderboard(const std::string& leaderboardId) {
    if (leaderboardId != platform::leaderboards::kGold) {
        spdlog::warn("No screen for the leaderboard {}", leaderboardId);
        return;
    }
    if (auto* b = leaderboard ? leaderboard->getComponent<LeaderboardBoard>() : nullptr) b->open();
    else spdlog::warn("No leaderboard screen in the scene");
}

void ServerGameService::showAchievements() {
    if (auto* b = achievements ? achievements->getComponent<AchievementsBoard>() : nullptr) b->open();
    else spdlog::warn("No achievements screen in the scene");
}

}  // namespace game::online
