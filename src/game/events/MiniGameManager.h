#pragma once
// The mini-game scheduler: says whether a mini-game runs and counts its two
// cool-downs; it starts no game itself.
#include "engine/Component.h"

namespace game {

class MiniGameManager : public eng::ComponentT<MiniGameManager> {
public:
    static constexpr const char* kTypeName = "MiniGameManager";

    bool isMiniGameMode = false;
    float timerMiniGame1 = 0, timerMiniGame2 = 0;

    void updateTimerMiniGame1() {
        if (timerMiniGame1 > 0) timerMiniGame1 -= 1;
    }
    void updateTimerMiniGame2() {
        if (timerMiniGame2 > 0) timerMiniGame2 -= 1;
    }

    void load(const nlohmann::json& data, eng::SceneLoader& loader) override;
};

}  // namespace game
