// The driver: dances with the audience and now and then comments.
#include "game/stage/SupirScript.h"

#include <algorithm>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/Numeric.h"
#include "engine/Random.h"
#include "engine/Runtime.h"
#include "engine/SceneLoader.h"
#include "engine/Tween.h"
#include "engine/anim/Animator.h"
#include "game/audio/SoundEffectsHelper.h"
#include "game/core/DatabaseScript.h"
#include "game/core/GameScene.h"
#include "game/core/MainScript.h"
#include "game/ui/UIManager.h"

namespace game {

namespace {

// What the driver shouts when there are no audience comments to borrow.
const char* const kDriverComments[] = {"Goyang mang..!!", "Ihirr!!",        "Mantab..!!",
                                       "Woyo..woyo..",    "Ahaaayyyy.....", "Jegerrr!!!!"};

int drawDance() {
    const int n = eng::num::mulFloorSat(eng::Runtime::get().random().value(), 3.0f);
    return std::clamp(n, 0, 2);
}

}  // namespace

void SupirScript::start() {
    // The look the stage switch chose, else the first one.
    for (eng::GameObject* v : myAniGO)
        if (v && v->activeSelf() && !myAnimator) myAnimator = v->getComponentInChildren<eng::Animator>(true);
    if (!myAnimator) myAnimator = gameObject()->getComponentInChildren<eng::Animator>(true);
    randomNum = drawDance();
}

void SupirScript::showTextKomentarUI() {
    GameScene& scene = GameScene::get();
    const MainScript* ms = &scene.hub;
    auto& rt = eng::Runtime::get();
    if (myAnimator && scene.db.stageID == 0) myAnimator->setTrigger("Waving");

    std::string text;
    int i = 0;
    if (!ms->arrayKomentarPenonton.empty()) {
        i = rt.random().range(0, static_cast<int>(ms->arrayKomentarPenonton.size()));
        text = ms->arrayKomentarPenonton[static_cast<std::size_t>(i)];
    } else {
        i = rt.random().range(0, static_cast<int>(std::size(kDriverComments)));
        text = kDriverComments[i];
    }
    scene.ui.showBalloonText(gameObject(), text);
    // A comment without a sound of its own is shouted silently.
    if (i >= 0 && i < static_cast<int>(arraySoundSopir.size()))
        scene.sounds.MakeSound(arraySoundSopir[static_cast<std::size_t>(i)]);

    rt.tweens().delayedCall(gameObject(), 1.5f, [this] {
        randomNum = drawDance();
        if (!myAnimator) return;
        myAnimator->setInteger("Dancing", -1);
        myAnimator->setTrigger("Idle");
    });
}

void SupirScript::load(const nlohmann::json& d, eng::SceneLoader& loader) {
    eng::read(d, "randomNum", randomNum);
    eng::read(d, "arraySoundSopir", arraySoundSopir);
    loader.refList(d, "myAniGO", myAniGO);
}

void SupirScript::visitRefs(eng::RefVisitor& v) {
    v(myAnimator);
    for (auto*& o : myAniGO) v(o);
}

}  // namespace game
