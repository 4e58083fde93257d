#pragma once
// The fever banner: big over the stage for a moment when the fever starts,
// then shrunk onto the fever gauge for the rest of it, so that the stage and
// the performer stay in sight while everybody dances.
//
// Scene data: {"type": "FeverBanner", "bigSeconds": 1.4, "shrinkSeconds": 0.35,
//              "smallScale": 0.4, "smallPosition": [60, -49], "hideWhenSmall": ["Burst"]}
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace game {

class FeverBanner : public eng::ComponentT<FeverBanner> {
public:
    static constexpr const char* kTypeName = "FeverBanner";

    float bigSeconds = 1.4f;      // how long the banner stays big
    float shrinkSeconds = 0.35f;  // the move onto the gauge
    float smallScale = 0.4f;
    eng::Vec2 smallPosition{};               // anchored position when small
    std::vector<std::string> hideWhenSmall;  // children hidden once small

    // True once the banner has shrunk onto the gauge.
    bool small() const { return small_; }

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void load(const nlohmann::json& data, eng::SceneLoader& loader) override;

private:
    void showChildren(bool on);
    void shrink();
    eng::Vec2 bigPosition_{};
    eng::Vec3 bigScale_ = eng::Vec3::one();
    bool small_ = false;
};

}  // namespace game
