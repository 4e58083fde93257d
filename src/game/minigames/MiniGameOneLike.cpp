/*
 * Moves one like and answers presses on it. resetPos or placeAt gives it a start, comeToLife rolls
 * its kind and drift, and fixedUpdate grows it to full size before it can be pressed, then lets it
 * drift until it is tapped or far out. newPos is the position that movement is worked out from,
 * and placeAt keeps the transform in step with it. The owning game, reached through miniGame1,
 * handles the taps and keeps the list a leaving like must be taken off.
 */
#include "game/minigames/MiniGameOneLike.h"

#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Runtime.h"
#include "engine/SceneData.h"
#include "engine/Tween.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/minigames/MiniGameOne.h"

namespace game {

namespace {

// The kinds of like by a roll of 0 … 100: 10 % gold (30), 60 % pink (5), 20 % blue (1), 10 % broken (-3).
struct Kind {
    float upTo;
    std::int32_t points;
};
// upTo is a running total and the first row the roll doesn't exceed wins, so the rows must rise:
// 10 is still gold, 10.5 is pink, 95 is broken. They stand in the order of sprite1 to sprite4.
constexpr Kind kKinds[] = {{10, 30}, {70, 5}, {90, 1}, {100, -3}};

// The floating score: from this scale to the next while it rises this far, gone after the last time.
constexpr float kScoreStartScale = 0.2f, kScoreEndScale = 0.3f;
constexpr float kScoreLift = 80, kScoreOffset = 10, kScoreRiseSeconds = 0.3f, kScoreSeconds = 2.0f;
const eng::Color kGain{0, 1, 0, 1}, kLoss{1, 0, 0, 1};

eng::Vec2 areaSize(const eng::GameObject* parent) {
    if (auto* r = parent ? parent->getComponent<eng::RectTransform>() : nullptr) return r->size();
    return {1280, 720};
}

}  // namespace

void MiniGame1Like::load(const nlohmann::json& d, eng::SceneLoader&) {
    // Holds only until comeToLife rolls a kind and overwrites it.
    eng::read(d, "myScore", myScore);
    eng::read(d, "sprite1", sprite1);
    eng::read(d, "sprite2", sprite2);
    eng::read(d, "sprite3", sprite3);
    eng::read(d, "sprite4", sprite4);
    eng::read(d, "maxSpeed", maxSpeed);
}

void MiniGame1Like::placeAt(eng::Vec3 local) {
    newPos = local;
    if (auto* r = gameObject()->getComponent<eng::RectTransform>()) {
        r->anchoredPosition = {local.x, local.y};
        r->applyLayout();
    } else {
        gameObject()->setLocalPosition(local);
    }
}

void MiniGame1Like::comeToLife() {
    auto& rnd = eng::Runtime::get().random();
    const float r = rnd.value() * 100;
    const std::string* sprites[] = {&sprite1, &sprite2, &sprite3, &sprite4};
    for (std::size_t k = 0; k < 4; ++k) {
        if (r <= kKinds[k].upTo || k == 3) {
            myScore = kKinds[k].points;
            if (auto* img = gameObject()->getComponent<eng::Image>()) img->sprite = *sprites[k];
            break;
        }
    }
    drift_ = {rnd.range(-maxSpeed / 2, maxSpeed / 2), rnd.range(-maxSpeed / 2, maxSpeed / 2)};
    dir = drift_ * kBurstSpeedup;
    // With maxSpeed 12 each axis drifts between -6 and 6 units a step. A drift of 4 bursts at 12,
    // with one move here and eleven in fixedUpdate, so 144 units before it slows to 4.
    placeAt(newPos + eng::Vec3{dir.x, dir.y, 0});
    isReady = false;
    popStepsLeft_ = kPopInSteps;
    gameObject()->setLocalScale({kPopInScale, kPopInScale, 1});
}

void MiniGame1Like::resetPos() {
    const eng::Vec2 s = areaSize(gameObject()->parent());
    const int w = static_cast<int>(s.x), h = static_cast<int>(s.y);
    auto& rnd = eng::Runtime::get().random();
    const float u1 = rnd.value(), u2 = rnd.value();
    // In an area of 1280 by 720, x lands in -320 … 320 and y in -180 … 180.
    placeAt({u1 * static_cast<float>(w / 2) - static_cast<float>(w / 4),
             u2 * static_cast<float>(h / 2) - static_cast<float>(h / 4), 0});
}

void MiniGame1Like::fixedUpdate() {
    if (popStepsLeft_ > 0) {
        --popStepsLeft_;
        // Goes from 1/12 on the first step to 1 on the twelfth. OutBack swings past full size on
        // the way and settles on it.
        const float t = 1.0f - static_cast<float>(popStepsLeft_) / kPopInSteps;
        const float s = kPopInScale + (1.0f - kPopInScale) * eng::evaluateEase(eng::Ease::OutBack, t);
        gameObject()->setLocalScale({s, s, 1});
        if (popStepsLeft_ == 0) {
            isReady = true;
            dir = drift_;
        }
    }
    placeAt(newPos + eng::Vec3{dir.x, dir.y, 0});
    const eng::Vec2 s = areaSize(gameObject()->parent());
    // Under a parent of 1280 by 720 this means more than 1920 sideways or 1080 up or down.
    if (newPos.x > kLeaveScreens * s.x || newPos.x < -kLeaveScreens * s.x || newPos.y > kLeaveScreens * s.y ||
        newPos.y < -kLeaveScreens * s.y) {
        // Taken off the list first, so the game keeps no pointer to a like that is going.
        if (miniGame1) miniGame1->likeGone(gameObject());
        eng::Runtime::get().scene().destroy(gameObject());
    }
}

// isReady alone isn't enough, because endPlay leaves some ready likes on the screen for a while
// after the time is up.
void MiniGame1Like::pointerDown(const eng::PointerEvent&) {
    // Still popping in, or the play is over: the press does nothing.
    if (!isReady || !miniGame1 || !miniGame1->running()) return;
    miniGame1->likeTapped(*this);
}

void MiniGame1Like::showGoldGetUI(std::int32_t _content) {
    if (!miniGame1 || !miniGame1->prefabScore) return;
    auto& rt = eng::Runtime::get();
    // Hung beside the like and not under it, because likeTapped destroys the like right after.
    eng::GameObject* label = rt.resources().instantiate(*miniGame1->prefabScore, gameObject()->parent());
    label->setActive(true);
    if (auto* t = label->getComponentInChildren<eng::Text>(true)) {
        // A negative number brings its own minus, so only the plus is added: +5, -3.
        t->text = (_content >= 0 ? "+" : "") + std::to_string(_content);
        t->color = _content >= 0 ? kGain : kLoss;
    }
    const eng::Vec3 at = newPos + eng::Vec3{0, kScoreOffset, 0};
    if (auto* r = label->getComponent<eng::RectTransform>()) {
        r->anchoredPosition = {at.x, at.y};
        r->applyLayout();
    }
    label->setLocalScale({kScoreStartScale, kScoreStartScale, 1});
    rt.tweens().scale(label, {kScoreEndScale, kScoreEndScale, 1}, kScoreRiseSeconds);
    // Climbs from 10 to 90 units above the like in 0.3 s, then stands there until it goes at 2 s.
    rt.tweens().moveLocal(label, at + eng::Vec3{0, kScoreLift, 0}, kScoreRiseSeconds).ease(eng::Ease::OutSine);
    rt.scene().destroy(label, kScoreSeconds);
}

}  // namespace game
