/*
 * Switches one rect between its scene layout and a fixed, scaled-down one, depending on its
 * parent's width. awake() stores the scene's anchors and size, which fit() needs to restore them,
 * and fit() runs on enabling and on each update.
 */
#include "game/progression/UpgradePanelFit.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/SceneData.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace game {

void UpgradePanelFit::load(const nlohmann::json& d, eng::SceneLoader&) {
    eng::read(d, "minWidth", minWidth);
    eng::read(d, "narrowHeight", narrowHeight);
    eng::read(d, "margin", margin);
}

void UpgradePanelFit::awake() {
    if (eng::RectTransform* r = gameObject()->rect()) {
        wideAnchorMin_ = r->anchorMin;
        wideAnchorMax_ = r->anchorMax;
        wideSize_ = r->sizeDelta;
    }
}

void UpgradePanelFit::fit() {
    eng::RectTransform* r = gameObject()->rect();
    eng::RectTransform* parent = r ? r->parentRect() : nullptr;
    if (!r || !parent) return;
    const float width = parent->size().x;
    // Keeps the per-frame call cheap; a changed margin or minWidth takes effect only with the next
    // width change.
    if (width == lastWidth_) return;
    lastWidth_ = width;
    const float room = width - 2 * margin;
    // Zero or negative room would give a useless scale, so it keeps the wide layout.
    if (room >= minWidth || room <= 0) {
        r->anchorMin = wideAnchorMin_;
        r->anchorMax = wideAnchorMax_;
        r->sizeDelta = wideSize_;
        gameObject()->setLocalScale(eng::Vec3::one());
    } else {
        // A width of 422 with margin 16 leaves 390, so a minWidth of 780 is scaled by 0.5.
        const float s = room / minWidth;
        r->anchorMin = {0.5f, wideAnchorMin_.y};
        r->anchorMax = {0.5f, wideAnchorMax_.y};
        r->sizeDelta = {minWidth, narrowHeight};
        gameObject()->setLocalScale({s, s, 1});
    }
    r->applyLayout();
    r->layoutSubtree();
}

}  // namespace game
