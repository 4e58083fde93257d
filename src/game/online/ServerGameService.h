#pragma once
// The game service on the game's own server: achievement progress and the gold
// score go to the signed-in account (the server takes them from its token
// only), and the two screens are the game's own boards filled from the
// server's data. On the scene object "Online" it becomes the platform's game
// service while a server address is set and no other service was chosen.
//
// Scene data: {"type": "ServerGameService", "leaderboard": "path", "achievements": "path"}
// (the two boards' popups)
#include "engine/Component.h"
#include "platform/GameService.h"

namespace game::online {

class ServerGameService : public eng::ComponentT<ServerGameService>, public platform::GameService {
public:
    static constexpr const char* kTypeName = "ServerGameService";

    void reportProgress(const std::string& achievementId, double progress,
                        std::function<void(bool)> done = {}) override;
    bool isSignedIn() const override;
    void reportScore(const std::string& leaderboardId, std::int64_t score,
                     std::function<void(bool)> done = {}) override;
    void showLeaderboard(const std::string& leaderboardId) override;
    void showAchievements() override;

    eng::GameObject* leaderboard = nullptr;
    eng::GameObject* achievements = nullptr;

    void awake() override;
    void onDestroy() override;
    void load(const nlohmann::json& data, eng::SceneLoader& loader) override;
    void visitRefs(eng::RefVisitor& v) override;

private:
    bool installed_ = false;
};

// An identifier the game puts into a request path: 1 to 64 of [a-z0-9_].
bool isServicePathId(const std::string& id);

}  // namespace game::online
