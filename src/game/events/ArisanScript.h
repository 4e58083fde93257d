#pragma once
// The arisan shake lottery on its popup: nine seconds to shake the phone twenty
// times; a full bar opens the box and pays a prize that follows the performer's
// popularity, and the "Arisan Jitu" button then pays three prizes more.
#include <cstdint>
#include <string>

#include "engine/Component.h"

namespace eng {
class Animator;
class GameObject;
}  // namespace eng

namespace game {

class ArisanScript : public eng::ComponentT<ArisanScript> {
public:
    static constexpr const char* kTypeName = "ArisanScript";

    // Seconds given to shake; the first is taken as the arisan starts, so nine show.
    static constexpr std::int32_t kCountDownStart = 10;
    // Shakes that open the box.
    static constexpr std::int32_t kShakesNeeded = 20;
    // The prize is this many gold per step of the draw, times the popularity.
    static constexpr std::int32_t kPrizeStep = 1000;
    // Draw steps: the prize is 1 to 10 steps (0 only on a draw of exactly 0).
    static constexpr std::int32_t kPrizeSteps = 10;
    // "Arisan Jitu" pays this many prizes more, four in all.
    static constexpr std::int32_t kJituExtraPrizes = 3;
    // The phone buzzes this long when the box opens (milliseconds).
    static constexpr int kOpenVibrationMs = 2000;
    // Particles drawn over the interface are raised by this much in their layer.
    static constexpr int kParticleOrderRaise = 10;

    std::int32_t countDown = 0;
    std::int32_t shakeCount = 0;
    std::int32_t shakeCountMax = kShakesNeeded;
    eng::Animator* myBoxAnimator = nullptr;  // the box in the popup: "Shake", "Open"
    eng::GameObject* particleEfek = nullptr;
    eng::GameObject* bgEfek = nullptr;
    std::string arisanGetSound = "arisan_get";
    std::string shakeSound = "arisan_rattle";  // each counted shake rattles the coins
    eng::GameObject* btnOk = nullptr;
    eng::GameObject* btnIklan = nullptr;       // becomes the "Arisan Jitu" button
    eng::GameObject* myBoxArisanGO = nullptr;  // the box on the bus
    bool finished = false;
    std::int32_t currentLimit = 0;
    std::int32_t randomPrice = 0;

    // Starts an arisan: the popup opens, the countdown runs, shakes count.
    void restartGameObject();
    // One shake while the popup is open.
    void countShake();
    // One second of the countdown; re-arms itself while time is left.
    void updateEachSecond();
    // The bar follows the shakes.
    void updateBarProgress();
    // The countdown's text.
    void updateMyUI();
    // The box opens: the prize is paid and the "Arisan Jitu" button offered.
    void finishShaking();
    // Time ran out: the popup closes with the failure notice.
    void finishFailed();
    // A prize drawn from the game's random numbers.
    std::int32_t getRandomPrice();
    // The prize for a draw u in [0, 1] at this popularity.
    static std::int32_t prizeFor(float u, float multiplier);
    // The "Arisan Jitu" button: three prizes more, then the popup closes.
    void payArisanJitu();

    // print and expect see the countdown, the shakes, the opened box and the prize (owner: who removes them).
    static void addProbes(const void* owner);

    void load(const nlohmann::json& data, eng::SceneLoader& loader) override;
    void visitRefs(eng::RefVisitor& v) override;

private:
    bool jituPaid_ = true;  // nothing to pay until a box has opened
};

}  // namespace game
