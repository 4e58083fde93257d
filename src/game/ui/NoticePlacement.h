#pragma once
// Where the notice line stands: its own place low over the road, or, while the
// upgrade panel is shown, over the panel's title bar, so that a notice after a
// purchase never covers the list the player is buying from.
//
// Scene data: {"type": "NoticePlacement", "panel": "MainUI/UpgradeUI", "overPanelPosition": [97, 452]}
#include "engine/Component.h"
#include "engine/Math.h"

namespace game {

class NoticePlacement : public eng::ComponentT<NoticePlacement> {
public:
    static constexpr const char* kTypeName = "NoticePlacement";

    eng::GameObject* panel = nullptr;
    eng::Vec2 overPanelPosition{};  // anchored position while the panel is shown

    // Moves the line to the place that fits what is shown now.
    void place();

    void awake() override;
    void onEnable() override { place(); }
    void update() override { place(); }
    void load(const nlohmann::json& data, eng::SceneLoader& loader) override;
    void visitRefs(eng::RefVisitor& v) override;

private:
    eng::Vec2 ownPosition_{};
};

}  // namespace game
