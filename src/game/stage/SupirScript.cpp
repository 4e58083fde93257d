// The driver: dances with the audience and now and then shouts a comment.
#include "game/stage/SupirScript.h"

#include <algorithm>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/Numeric.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Runtime.h"
#include "engine/SceneData.h"
#include "engine/SceneLoader.h"
#include "engine/Tween.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/audio/SoundEffectsHelper.h"
#include "game/core/DatabaseScript.h"
#include "game/core/GameScene.h"
#include "game/ui/UIManager.h"

namespace game {

namespace {

// floor(r × n) for r uniform in [0, 1], kept inside 0 … n − 1 (r can be 1).
int drawIndex(int n) {
    // With nothing to draw from, the clamp below would get an upper bound under its lower one,
    // which is undefined. The 0 returned is no valid index then, so callers check n themselves.
    if (n <= 0) return 0;
    // For n = 3 a draw of 0.5 gives floor(1.5) = 1, while a draw of 1 gives 3, which the clamp
    // brings back to 2.
    const int i = eng::num::mulFloorSat(eng::Runtime::get().random().value(), static_cast<float>(n));
    return std::clamp(i, 0, n - 1);
}

// Turns a copy of the gold label into the comment: a white text in a box twice the size, no
// coin, centred on the label's point.
void dressAsComment(eng::GameObject& label, const std::string& comment) {
    if (eng::GameObject* icon = label.find("img_icon")) icon->setActive(false);
    eng::GameObject* value = label.find("txt_value");
    if (!value) return;
    value->setLocalScale({SupirScript::kCommentTextScale, SupirScript::kCommentTextScale, 1});
    if (eng::RectTransform* r = value->getComponent<eng::RectTransform>()) {
        // Doubles the box it finds, so this may be done only once per label; each comment starts
        // from a newly made copy.
        r->sizeDelta = r->sizeDelta * 2.0f;
        r->pivot = {0.5f, 0.5f};
        r->anchorMin = r->anchorMax = {0.5f, 0.5f};
        r->anchoredPosition = {0, 0};
        // The fields above are plain values, so the layout is applied once after all of them are
        // set.
        r->applyLayout();
    }
    if (auto* text = value->getComponent<eng::Text>()) {
        text->color = eng::Color{1, 1, 1, 1};
        text->alignment = eng::TextAnchor::MiddleCenter;
        text->text = comment;
    }
}

}  // namespace

// Mirrors x only. With kCommentFrom a driver at x = 2 gets his label at 0.5, and one at x = -2
// gets it at -0.5, both nearer the middle.
eng::Vec3 SupirScript::commentOffset(eng::Vec3 offset, float driverX) {
    if (driverX < 0) offset.x = -offset.x;
    return offset;
}

// The flag is copied along with the list, so waking a copy does not append the built-in comments a
// second time.
void SupirScript::awake() {
    if (builtInAdded_) return;
    builtInAdded_ = true;
    arrayKomentarSopir.insert(arrayKomentarSopir.end(), std::begin(kBuiltInComments), std::end(kBuiltInComments));
}

void SupirScript::start() {
    // The look the stage switch chose, else the first one.
    for (eng::GameObject* v : myAniGO)
        if (v && v->activeSelf() && !myAnimator) myAnimator = v->getComponentInChildren<eng::Animator>(true);
    // Reached when no look is active or none holds an animator; the driver's own object is
    // searched instead. It may still find none, so users of myAnimator check it.
    if (!myAnimator) myAnimator = gameObject()->getComponentInChildren<eng::Animator>(true);
    randomNum = drawIndex(3);
}

// Draws one index and uses it for both the text and the sound, so the two lists must keep the same
// order. The label needs the prefab and MainUI, but the sound and the return to idle go ahead
// without them.
void SupirScript::showTextKomentarUI() {
    GameScene& scene = GameScene::get();
    auto& rt = eng::Runtime::get();
    // Stage 0 is the only one where the wave is triggered.
    if (myAnimator && scene.db.stageID == 0) myAnimator->setTrigger("Waving");

    const int n = static_cast<int>(arrayKomentarSopir.size());
    const int i = drawIndex(n);
    UIManager& ui = scene.ui;
    if (n > 0 && ui.goldGetPrefab && ui.MainUI) {
        eng::GameObject* label = rt.resources().instantiate(*ui.goldGetPrefab, ui.MainUI);
        label->setName("DriverComment");
        label->setActive(true);
        label->setLocalScale({2, 2, 2});
        const eng::Vec3 at = gameObject()->position();
        label->setPosition(at + commentOffset(kCommentFrom, at.x));
        // The label drifts for 0.6 seconds and then rests at its end point for the other 0.9 of
        // the 1.5 it is shown.
        rt.tweens().move(label, at + commentOffset(kCommentTo, at.x), kCommentRise);
        dressAsComment(*label, arrayKomentarSopir[static_cast<std::size_t>(i)]);
        rt.scene().destroy(label, kCommentShown);
    }
    // A comment without a sound of its own is shouted silently.
    if (i < static_cast<int>(arraySoundSopir.size()) && !arraySoundSopir[static_cast<std::size_t>(i)].empty())
        scene.sounds.MakeSound(arraySoundSopir[static_cast<std::size_t>(i)]);

    // Runs after the same delay as the label's removal. It draws the next dance move, possibly the
    // same one again, and sets Dancing to -1, outside the moves 0 to 2, before going idle.
    rt.tweens().delayedCall(gameObject(), kCommentShown, [this] {
        randomNum = drawIndex(3);
        if (!myAnimator) return;
        myAnimator->setInteger("Dancing", -1);
        myAnimator->setTrigger("Idle");
    });
}

// myAnimator is not read from the data; the stage switch or start() fills it in.
void SupirScript::load(const nlohmann::json& d, eng::SceneLoader& loader) {
    eng::read(d, "randomNum", randomNum);
    eng::read(d, "arraySoundSopir", arraySoundSopir);
    eng::read(d, "arrayKomentarSopir", arrayKomentarSopir);
    loader.refList(d, "myAniGO", myAniGO);
}

void SupirScript::visitRefs(eng::RefVisitor& v) {
    v(myAnimator);
    // Bound by reference, so the visitor is handed the stored pointers themselves and not copies
    // of them.
    for (auto*& o : myAniGO) v(o);
}

}  // namespace game
