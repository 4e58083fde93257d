/*
 * Poses the figure anew on each update from the animator's state name and normalized time. Apart
 * from the body's rest height, taken in awake, nothing carries over between updates, so the pose
 * cannot drift.
 */
#include "game/minigames/MiniGameTwoKid.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/SceneLoader.h"
#include "engine/anim/Animator.h"
#include "engine/ui/RectTransform.h"

namespace game {

namespace {
constexpr float kPi = 3.14159265f;

void placeY(eng::GameObject* o, float y) {
    if (!o) return;
    if (auto* r = o->getComponent<eng::RectTransform>()) {
        r->anchoredPosition.y = y;
        r->applyLayout();
    }
}

void turn(eng::GameObject* o, float degrees) {
    if (o) o->setLocalEuler({0, 0, degrees});
}
}  // namespace

void MiniGameTwoKid::load(const nlohmann::json& d, eng::SceneLoader& loader) {
    loader.ref(d, "body", body);
    loader.ref(d, "armL", armL);
    loader.ref(d, "armR", armR);
    loader.ref(d, "smile", smile);
    loader.ref(d, "mouth", mouth);
}

void MiniGameTwoKid::visitRefs(eng::RefVisitor& v) {
    v(body);
    v(armL);
    v(armR);
    v(smile);
    v(mouth);
}

void MiniGameTwoKid::awake() {
    animator_ = gameObject()->getComponent<eng::Animator>();
    // Read before update first moves the body; later poses are offsets from this height.
    if (body)
        if (auto* r = body->getComponent<eng::RectTransform>()) bodyY_ = r->anchoredPosition.y;
}

void MiniGameTwoKid::update() {
    if (!animator_) return;
    const bool happy = animator_->currentStateName() == "Happy";
    const float t = animator_->normalizedTime();
    if (smile) smile->setActive(happy);
    if (mouth) mouth->setActive(!happy);
    if (happy) {
        // Two hops over the state's length, arms up throughout.
        const float hop = std::fabs(std::sin(t * 2 * kPi));
        // At t = 0.25 hop is 1: the body is 38 units up and the arms stand at -138 and 138
        // degrees. At t = 0.5 hop is back to 0 and the arms at -150 and 150.
        placeY(body, bodyY_ + kJumpHeight * hop);
        turn(body, 0);
        turn(armL, -kArmsUpDegrees + 12 * hop);
        turn(armR, kArmsUpDegrees - 12 * hop);
        return;
    }
    const float sway = std::sin(t * 2 * kPi);
    placeY(body, bodyY_ + 3 * std::fabs(sway));
    turn(body, kSwayDegrees * sway);
    // Both arms subtract the same term, so they swing the same way: at sway 1 they stand at -26
    // and 14 degrees.
    turn(armL, -kArmsDownDegrees - 6 * sway);
    turn(armR, kArmsDownDegrees - 6 * sway);
}

}  // namespace game
