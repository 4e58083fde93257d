#pragma once
// One like of mini-game one: it bursts in at triple speed while it pops in,
// then drifts; a press on it once it is ready scores its points and splits it.
// It moves once per game step.
#include <cstdint>
#include <string>

#include "engine/Math.h"
#include "engine/ui/PointerReceiver.h"

namespace eng {
class GameObject;
}

namespace game {

class MiniGame1;

class MiniGame1Like : public eng::PointerReceiverT<MiniGame1Like> {
public:
    static constexpr const char* kTypeName = "MiniGame1Like";

    static constexpr int kPopInSteps = 12;        // 0.2 s of game steps
    static constexpr float kPopInScale = 0.3f;    // the size it pops in from
    static constexpr float kBurstSpeedup = 3.0f;  // speed while popping in, times the drift
    static constexpr float kLeaveScreens = 1.5f;  // gone this many screens from the middle

    std::int32_t myScore = 1;
    std::string sprite1, sprite2, sprite3, sprite4;  // the four kinds: 30, 5, 1 and -3 points
    bool isReady = false;
    MiniGame1* miniGame1 = nullptr;
    float maxSpeed = 12;
    eng::Vec2 dir{};     // canvas units per step
    eng::Vec3 newPos{};  // local position

    // Comes to life: its kind by chance, its speed, the pop-in; called once when spawned.
    void comeToLife();
    // A random point in the middle half of the play area.
    void resetPos();
    // The floating score text over the like.
    void showGoldGetUI(std::int32_t _content);
    // Puts the like at a local position of its parent.
    void placeAt(eng::Vec3 local);

    void fixedUpdate() override;
    void pointerDown(const eng::PointerEvent& e) override;
    void load(const nlohmann::json& data, eng::SceneLoader& loader) override;

private:
    int popStepsLeft_ = 0;
    eng::Vec2 drift_{};
};

}  // namespace game
