#pragma once
// The cockroach on the screen: it comes back every 45 to 90 seconds of game
// time (counted in fixed steps) and stays until the player swats it with the
// sandal, which pays a little popularity-weighted gold and counts for the
// cockroach mission. No cockroach shows while the tutorial runs.
#include <cstdint>
#include <memory>

#include "engine/Component.h"

namespace eng {
class GameObject;
}

namespace game {

class KecoaManager : public eng::ComponentT<KecoaManager> {
public:
    static constexpr const char* kTypeName = "KecoaManager";
    // A countdown lasts this many fixed steps plus up to as many again (45 … 90 s at 60 steps a second).
    static constexpr int kCountdownSteps = 2700;
    // A swat pays this much gold per point of the singer's popularity.
    static constexpr float kGoldPerPopularity = 140.0f;
    // After the sandal lands: the cockroach goes (with the slap), then the sandal and the pay.
    static constexpr float kHideAfter = 0.2f;
    static constexpr float kPayAfter = 0.5f;
    // The label waits this long before it flies to the counter.
    static constexpr float kLabelPause = 0.05f;
    // The label's size beside the cockroach: as large as the passengers' labels.
    static constexpr float kLabelScale = 2.0f;
    // The mission the swat counts for.
    static constexpr int kMissionId = 0;

    std::int32_t moneyGet = 0;              // the reward of the swat in progress
    eng::GameObject* kecoa = nullptr;       // the cockroach, with its tap button
    eng::GameObject* kecoaChild = nullptr;  // its body: where the sandal and the label go
    eng::GameObject* sandal = nullptr;
    std::int32_t timer = 0;             // fixed steps until the next appearance (scene value at first)
    eng::GameObject* textUI = nullptr;  // the label of the last swat

    // Shows the cockroach again (turned anew) and starts a new countdown; only the countdown in the tutorial.
    void resetKecoa();
    // The tap on the cockroach: the sandal comes down, the cockroach goes, the gold follows.
    void hitAndGetMoney();
    // Adds moneyGet to gold and shows it in a label.
    void getMoney();
    // Places the label at the cockroach's body; it pops and flies to the counter.
    void showGoldGetUI();
    // Flies the label to the gold counter and removes it.
    void removeGoldGetUI();
    // True while a swat is under way (its tap button is off until the cockroach shows again).
    bool swatting() const { return swatting_; }

    void awake() override;
    void fixedUpdate() override;
    void onDestroy() override;
    void load(const nlohmann::json& data, eng::SceneLoader& loader) override;
    void visitRefs(eng::RefVisitor& v) override;

private:
    void setTapEnabled(bool on);
    bool swatting_ = false;
    std::weak_ptr<eng::GameObject> textUIWatch_;  // textUI goes when its flight ends
};

}  // namespace game
