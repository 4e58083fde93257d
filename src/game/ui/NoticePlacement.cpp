/*
 * Moves an element between the anchored position it had in awake and the one from the scene data,
 * choosing by whether the linked panel is active.
 */
#include "game/ui/NoticePlacement.h"

#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/SceneData.h"
#include "engine/SceneLoader.h"
#include "engine/ui/RectTransform.h"

namespace game {

void NoticePlacement::load(const nlohmann::json& d, eng::SceneLoader& loader) {
    loader.ref(d, "panel", panel);
    eng::read(d, "overPanelPosition", overPanelPosition);
}

void NoticePlacement::visitRefs(eng::RefVisitor& v) { v(panel); }

void NoticePlacement::awake() {
    if (const eng::RectTransform* r = gameObject()->rect()) ownPosition_ = r->anchoredPosition;
}

void NoticePlacement::place() {
    eng::RectTransform* r = gameObject()->rect();
    if (!r) return;
    const eng::Vec2 want = panel && panel->activeInHierarchy() ? overPanelPosition : ownPosition_;
    // Runs every frame, so an unchanged position returns before the layout is applied again. The
    // exact comparison works because the position is copied from one of the same two values.
    if (r->anchoredPosition.x == want.x && r->anchoredPosition.y == want.y) return;
    r->anchoredPosition = want;
    r->applyLayout();
}

}  // namespace game
