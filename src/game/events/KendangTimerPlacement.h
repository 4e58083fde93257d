#pragma once
// Keeps the countdown of the drummer's active period beside him. The label is
// a child of the HUD canvas, which follows the camera: each interface pass puts
// it back at its point beside the drummer, who may also be walking to his post.
//
// Sits on the HUD canvas's object, after the Canvas.
// Scene data: {"type": "KendangTimerPlacement", "label": "MainUI/UITimerMain"}
#include "engine/Component.h"

namespace eng {
class GameObject;
}

namespace game {

class KendangTimerPlacement : public eng::ComponentT<KendangTimerPlacement> {
public:
    static constexpr const char* kTypeName = "KendangTimerPlacement";

    eng::GameObject* label = nullptr;

    void onGUI() override;
    void load(const nlohmann::json& data, eng::SceneLoader& loader) override;
    void visitRefs(eng::RefVisitor& v) override;
    unsigned callbackMask() const override { return kOnGUI; }
};

}  // namespace game
