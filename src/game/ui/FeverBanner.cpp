/*
 * Shows a banner at full size whenever its object is enabled, then shrinks it to a smaller scale
 * and another place. awake() records the full-size position and scale, which onEnable() restores
 * before it queues shrink(). The queued call and the tweens belong to the object, so one cancel
 * stops them all.
 */
#include "game/ui/FeverBanner.h"

#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/SceneData.h"
#include "engine/Tween.h"
#include "engine/ui/RectTransform.h"

namespace game {

void FeverBanner::load(const nlohmann::json& d, eng::SceneLoader&) {
    eng::read(d, "bigSeconds", bigSeconds);
    eng::read(d, "shrinkSeconds", shrinkSeconds);
    eng::read(d, "smallScale", smallScale);
    eng::read(d, "smallPosition", smallPosition);
    eng::read(d, "hideWhenSmall", hideWhenSmall);
}

void FeverBanner::awake() {
    if (const eng::RectTransform* r = gameObject()->rect()) bigPosition_ = r->anchoredPosition;
    bigScale_ = gameObject()->localScale();
}

void FeverBanner::showChildren(bool on) {
    for (const std::string& name : hideWhenSmall)
        if (eng::GameObject* c = gameObject()->find(name)) c->setActive(on);
}

void FeverBanner::onEnable() {
    auto& tw = eng::Runtime::get().tweens();
    // Drops leftovers of an earlier showing, which would otherwise shrink or move the banner
    // during this one.
    tw.cancelObject(gameObject());
    small_ = false;
    if (eng::RectTransform* r = gameObject()->rect()) {
        r->anchoredPosition = bigPosition_;
        r->applyLayout();
    }
    gameObject()->setLocalScale(bigScale_);
    showChildren(true);
    tw.delayedCall(gameObject(), bigSeconds, [this] { shrink(); });
}

void FeverBanner::shrink() {
    eng::RectTransform* r = gameObject()->rect();
    if (!r) return;
    showChildren(false);
    const eng::Vec3 at = gameObject()->localPosition();
    // The tween works in local coordinates but smallPosition is anchored, so the anchored
    // difference is added: from anchored x 0 to 60, local x 10 becomes 70.
    const eng::Vec3 to{at.x + smallPosition.x - r->anchoredPosition.x, at.y + smallPosition.y - r->anchoredPosition.y,
                       at.z};
    auto& tw = eng::Runtime::get().tweens();
    tw.moveLocal(gameObject(), to, shrinkSeconds).ease(eng::Ease::InOutSine);
    tw.scale(gameObject(), bigScale_ * smallScale, shrinkSeconds).ease(eng::Ease::InOutSine);
    small_ = true;
}

void FeverBanner::onDisable() {
    if (eng::Runtime::exists()) eng::Runtime::get().tweens().cancelObject(gameObject());
}

}  // namespace game
