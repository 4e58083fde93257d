#include "game/ui/Popups.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/SceneData.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace game {

void PopupFit::fit() {
    eng::RectTransform* rt = gameObject()->rect();
    if (!rt) return;
    const eng::Canvas* canvas = nullptr;
    for (eng::GameObject* o = gameObject()->parent(); o && !canvas; o = o->parent())
        canvas = o->getComponent<eng::Canvas>();
    float w = width;
    if (canvas) w = std::min(width, std::max(1.0f, canvas->canvasWidth() - 2.0f * margin));
    rt->sizeDelta = {w, height + (width - w) * grow};
}

void PopupFit::load(const nlohmann::json& d, eng::SceneLoader&) {
    eng::read(d, "width", width);
    eng::read(d, "height", height);
    eng::read(d, "margin", margin);
    eng::read(d, "grow", grow);
}

}  // namespace game
