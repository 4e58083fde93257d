#pragma once
// A like token a finishing passenger dropped: tapped, it pays a few average
// fares into the gold count and shows them with a floating gold label.
#include <cstdint>

#include "engine/Component.h"
#include "engine/Math.h"

namespace eng {
class GameObject;
}

namespace game {

class ClickAndGetMoney : public eng::ComponentT<ClickAndGetMoney> {
public:
    static constexpr const char* kTypeName = "ClickAndGetMoney";
    // A token is worth 5 to 10 average fares: ten times the draw, held inside that range.
    static constexpr float kMinFares = 5.0f;
    static constexpr float kMaxFares = 10.0f;
    // Where the label appears beside the token, and how long it waits before it pops and flies.
    static constexpr eng::Vec3 kLabelOffset{0.5f, 1.0f, 0.0f};
    static constexpr float kLabelPause = 0.05f;
    // The tap effect's copy lives this long.
    static constexpr float kTapEffectSeconds = 1.0f;

    std::int64_t moneyGet = 0;
    eng::GameObject* tapEffect = nullptr;  // template, optional
    eng::GameObject* textUI = nullptr;

    // The reward of a token for the draw r in [0, 1] and the average fare: halves to even.
    static std::int64_t rewardFor(float r, std::int32_t average);

    // The tap: pays once, plays the coin sound, removes the token; "LikeMoney" tokens count for mission 7.
    void clicked();
    // Adds moneyGet to gold and shows it in a label.
    void getMoney();
    // Places the label beside the token; it pops and flies to the counter.
    void showGoldGetUI();
    // Pops the label's number.
    void updateGoldGetUI();
    // Flies the label to the gold counter and removes it.
    void removeGoldGetUI();

    void awake() override;
    void load(const nlohmann::json& data, eng::SceneLoader& loader) override;
    void visitRefs(eng::RefVisitor& v) override;

private:
    bool paid_ = false;  // a second tap in the same frame must not pay again
};

}  // namespace game
