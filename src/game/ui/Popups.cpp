#include "game/ui/Popups.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/SceneData.h"
#include "engine/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace game {

namespace {
constexpr float kTitleRoom = 48.0f;  // canvas units a popup's title ribbon reaches above its panel
}  // namespace

void PopupFit::fit() {
    eng::RectTransform* rt = gameObject()->rect();
    if (!rt) return;
    const eng::Canvas* canvas = nullptr;
    for (eng::GameObject* o = gameObject()->parent(); o && !canvas; o = o->parent())
        canvas = o->getComponent<eng::Canvas>();
    float w = width;
    if (canvas) {
        w = std::min(width, std::max(1.0f, canvas->canvasWidth() - 2.0f * margin));
        if (maxShare > 0) w = std::min(w, std::max(1.0f, canvas->canvasWidth() * maxShare));
    }
    float h = height + (width - w) * grow;
    // Never taller than the canvas, with room for a title ribbon over the top edge.
    if (canvas) h = std::min(h, std::max(1.0f, canvas->canvasHeight() - 2.0f * margin - kTitleRoom));
    rt->sizeDelta = {w, h};
    // A running bounce owns the scale; the next frame sets it again.
    if (canvas && minPixelsPerUnit > 0 && !eng::Runtime::get().tweens().isTweening(gameObject())) {
        // As large as on a canvas of the reference height, up to minPixelsPerUnit.
        const float k = canvas->scaleFactor();
        const float byHeight = canvas->referenceHeight > 0
                                   ? static_cast<float>(eng::Runtime::get().screenHeight()) / canvas->referenceHeight
                                   : k;
        const float want = std::min(byHeight, minPixelsPerUnit);
        const float s = k > 0 && k < want ? want / k : 1.0f;
        if (gameObject()->localScale().x != s) gameObject()->setLocalScale({s, s, 1});
    }
}

void PopupFit::load(const nlohmann::json& d, eng::SceneLoader&) {
    eng::read(d, "width", width);
    eng::read(d, "height", height);
    eng::read(d, "margin", margin);
    eng::read(d, "grow", grow);
    eng::read(d, "maxShare", maxShare);
    eng::read(d, "minPixelsPerUnit", minPixelsPerUnit);
}

}  // namespace game
