#pragma once
// The mini-game scheduler: the two cool-downs with their trigger buttons, the
// confirmation before a game, and the switch of the whole main scene into a
// mini-game (audience paid and removed, game clock and controller stopped, HUD
// hidden) and back.
#include <cstdint>

#include "engine/Component.h"
#include "engine/Tween.h"

namespace eng {
class GameObject;
}

namespace game {

class MiniGameManager : public eng::ComponentT<MiniGameManager> {
public:
    static constexpr const char* kTypeName = "MiniGameManager";

    static constexpr float kCooldown1 = 3600;         // seconds between two plays of the likes game
    static constexpr float kCooldown2 = 5400;         // seconds between two plays of the horn game
    static constexpr float kWaitingIconScale = 0.8f;  // the trigger's icon while it counts down

    bool isMiniGameMode = false;
    int MiniGameID = 0;
    eng::GameObject* GOTriggerMiniGame1 = nullptr;
    eng::GameObject* GOTriggerMiniGame2 = nullptr;
    eng::GameObject* miniGame1GO = nullptr;
    eng::GameObject* miniGame2GO = nullptr;
    float timerMiniGame1 = 0, timerMiniGame2 = 0;

    // One second of mini-game one's cool-down (the game clock's tick).
    void updateTimerMiniGame1();
    // One second of mini-game two's cool-down.
    void updateTimerMiniGame2();
    // Starts mini-game one's cool-down, shows it on the trigger and stores it.
    void resetTimerMiniGame1();
    // Starts mini-game two's cool-down, shows it on the trigger and stores it.
    void resetTimerMiniGame2();
    // The trigger button of game _id: its tutorial popup, whose OK starts the game; refused while it cools down.
    void showConfirmBeforMinigame(int _id);
    // Switches the scene into mini-game _id; nothing happens while that game cools down or one runs.
    void enterMiniGameMode(int _id);
    // Switches back to the bus: audience refilled, the clock and the HUD back.
    void exitMiniGameMode();
    // The result of game _id is shown: its prize is added and stored at once and its cool-down starts.
    void finishPlay(int _id, std::int32_t prize);

    // Seconds until game _id may start (0 when it may); 0 for an unknown id.
    float cooldownOf(int _id) const;

    void awake() override;
    void onDestroy() override;
    void load(const nlohmann::json& data, eng::SceneLoader& loader) override;
    void visitRefs(eng::RefVisitor& v) override;

private:
    void resetTimer(int _id);
    void updateTimer(int _id);
    // The trigger's looks for its cool-down: counting down, or lit and ready.
    void showTimer(int _id);
    // Keeps the stored clock current while the game clock stands still for a mini-game.
    void keepClockSaved();
    eng::TweenId clockSaveId_ = 0;
};

}  // namespace game
