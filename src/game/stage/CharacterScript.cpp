// The performer: dance states, dance moves, voice and the level-up effect.
#include "game/stage/CharacterScript.h"

#include <algorithm>

#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

#include "engine/GameObject.h"
#include "engine/Numeric.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Runtime.h"
#include "engine/SceneLoader.h"
#include "engine/anim/Animator.h"
#include "engine/audio/Audio.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/DatabaseScript.h"
#include "game/core/MainScript.h"
#include "game/progression/UpgradeGOManager.h"

namespace game {

namespace {

// Which of the current performer's items unlocks dance moves, and whether
// its level counts one move more.
struct DanceItem {
    int item;
    int extra;
};
constexpr DanceItem kDanceItems[] = {{2, 1}, {3, 1}, {3, 1}, {4, 1}, {3, 0}};

}  // namespace

void CharacterScript::start() {
    mainScript = MainScript::instance;
    myAnimator = gameObject()->getComponentInChildren<eng::Animator>(true);
    voice_ = gameObject()->getComponentInChildren<eng::AudioSource>(true);
    if (!voice_) voice_ = gameObject()->addComponent<eng::AudioSource>();
    refreshUpgradeVisuals();
}

void CharacterScript::dancingFunction() {
    if (!myAnimator) return;
    myAnimator->setBool("Idle", false);
    myAnimator->setInteger("Dancing", danceStep);
}

void CharacterScript::idleFunction() {
    if (!myAnimator) return;
    myAnimator->setBool("Idle", true);
    myAnimator->setInteger("Dancing", -1);
}

void CharacterScript::dancingHebohFunction() {
    if (!myAnimator) return;
    myAnimator->setBool("Idle", false);
    myAnimator->setInteger("Dancing", -1);
    myAnimator->setTrigger("DancingHeboh");
}

void CharacterScript::randomizeDanceMove() {
    const float r = eng::Runtime::get().random().value();
    const int step = eng::num::mulFloorSat(r, static_cast<float>(goyanganUnlocked));
    // value() may return exactly 1; the move stays inside the unlocked ones.
    danceStep = std::clamp(step, 0, std::max(0, goyanganUnlocked - 1));
}

void CharacterScript::playSound(int _soundMode) {
    const auto& list = _soundMode != 0 ? myShakeSoundPattern : myTapSoundPattern;
    ++mySoundPatternID;
    if (mySoundPatternID < 0 || mySoundPatternID >= static_cast<std::int32_t>(list.size())) mySoundPatternID = 0;
    if (list.empty() || !voice_) return;
    eng::AudioClip* clip = eng::Runtime::get().audio().clip(list[static_cast<std::size_t>(mySoundPatternID)]);
    if (!clip) return;
    voice_->clip = clip;
    voice_->play();
}

void CharacterScript::refreshUpgradeVisuals() {
    // The dress by item level comes with the performers' parts; for now the
    // items decide the dance moves only.
    DatabaseScript* db = mainScript ? mainScript->Database : nullptr;
    if (db && db->characterID >= 0 && db->characterID < 5) {
        const DanceItem di = kDanceItems[db->characterID];
        if (di.item < static_cast<int>(db->arrayGOUpgChar.size()) && db->arrayGOUpgChar[di.item])
            goyanganUnlocked = db->arrayGOUpgChar[di.item]->level + di.extra;
    }
    randomizeDanceMove();
    if (db)
        for (UpgradeGOManager* u : db->arrayGOUpgChar)
            if (u) u->justUpgraded = false;
}

void CharacterScript::showUpgradeEffect() {
    if (!mainScript || !mainScript->effectCharUpgrade) return;
    auto& rt = eng::Runtime::get();
    eng::GameObject* fx = rt.resources().instantiate(*mainScript->effectCharUpgrade, gameObject());
    fx->setActive(true);
    fx->setPosition(gameObject()->position());
    fx->setLocalScale(eng::Vec3::one());
    rt.scene().destroy(fx, 3.0f);
}

void CharacterScript::load(const nlohmann::json& d, eng::SceneLoader& loader) {
    eng::read(d, "isPrize", isPrize);
    eng::read(d, "isStarsPrize", isStarsPrize);
    eng::read(d, "showPromoPrice", showPromoPrice);
    long long p = price;
    eng::read(d, "price", p);
    price = p;
    eng::read(d, "isUnlocked", isUnlocked);
    eng::read(d, "popularitasDefault", popularitasDefault);
    eng::read(d, "mySoundPatternID", mySoundPatternID);
    eng::read(d, "myTapSoundPattern", myTapSoundPattern);
    eng::read(d, "myShakeSoundPattern", myShakeSoundPattern);
    loader.ref(d, "myVocalParticleSystem", myVocalParticleSystem);
    loader.ref(d, "mySalonParticleSystem", mySalonParticleSystem);
    eng::read(d, "goyanganUnlocked", goyanganUnlocked);
    eng::read(d, "danceStep", danceStep);
}

void CharacterScript::visitRefs(eng::RefVisitor& v) {
    v(myVocalParticleSystem);
    v(mySalonParticleSystem);
    v(myAnimator);
    v(mainScript);
    v(voice_);
}

}  // namespace game
