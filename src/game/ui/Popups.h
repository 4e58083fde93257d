#pragma once
// Layout help for the shared popups and the notice line.
#include "engine/Component.h"

namespace game {

// Keeps an interface element inside a narrow canvas: its width is `width`, or
// the canvas width less a margin on each side when that is smaller, and the
// width given up comes back as height (times `grow`) so that the wrapped texts
// inside keep their size; the height stays inside the canvas too. Applied when
// enabled and every frame (the window can change shape).
//
// Scene data: {"type": "PopupFit", "width": 640, "height": 400, "margin": 18, "grow": 0.6,
//              "maxShare": 0}
class PopupFit : public eng::ComponentT<PopupFit> {
public:
    static constexpr const char* kTypeName = "PopupFit";

    float width = 600;
    float height = 400;
    float margin = 18;
    float grow = 0.6f;
    float maxShare = 0;  // when above 0, the width is at most this share of the canvas width

    void fit();
    void onEnable() override { fit(); }
    void update() override { fit(); }
    void load(const nlohmann::json& data, eng::SceneLoader& loader) override;
};

}  // namespace game
