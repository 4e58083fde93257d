#pragma once
// Layout help for the shared popups and the notice line.
#include "engine/Component.h"

namespace game {

// Keeps an interface element inside a narrow canvas: its width is `width`, or
// the canvas width less a margin on each side when that is smaller, and the
// width given up comes back as height (times `grow`) so that the wrapped texts
// inside keep their size; the height stays inside the canvas too. On a canvas
// that keeps its whole width on a tall window (and so draws smaller there) the
// element is scaled up to the size it has on a canvas of the reference height,
// at most `minPixelsPerUnit` screen pixels per unit, so that its texts stay
// readable. Applied when enabled and every frame (the window can change shape).
//
// Scene data: {"type": "PopupFit", "width": 640, "height": 400, "margin": 18, "grow": 0.6,
//              "maxShare": 0, "minPixelsPerUnit": 0}
class PopupFit : public eng::ComponentT<PopupFit> {
public:
    static constexpr const char* kTypeName = "PopupFit";

    float width = 600;
    float height = 400;
    float margin = 18;
    float grow = 0.6f;
    float maxShare = 0;          // when above 0, the width is at most this share of the canvas width
    float minPixelsPerUnit = 0;  // when above 0, how large a tall window may draw the element

    void fit();
    void onEnable() override { fit(); }
    void update() override { fit(); }
    void load(const nlohmann::json& data, eng::SceneLoader& loader) override;
};

}  // namespace game
