// One performance (a stroke) and the fever countdown of the per-frame step.
#include <spdlog/spdlog.h>

#include "engine/GameObject.h"
#include "engine/Numeric.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/DatabaseScript.h"
#include "game/core/GameScene.h"
#include "game/core/MainScript.h"
#include "game/stage/BusScript.h"
#include "game/stage/CharacterScript.h"
#include "game/stage/PenontonScript.h"
#include "game/ui/TutorialScript.h"
#include "game/ui/UIManager.h"

namespace game {

namespace {

// The cats are switched by their own flag (the store, the server-hour check).
bool active(const eng::GameObject* o) { return o && o->activeSelf(); }

CharacterScript* performer(const MainScript& ms) {
    return ms.mainChar ? ms.mainChar->getComponent<CharacterScript>() : nullptr;
}

BusScript* stage(const MainScript& ms) { return ms.mainBus ? ms.mainBus->getComponent<BusScript>() : nullptr; }

}  // namespace

void MainScript::fungsiShaking(float _multiplier) {
    GameScene& scene = GameScene::get();
    const float popularity = scene.db.characterBonusMultiplier;
    float m = popularity * _multiplier;
    if (feverMode) m = m * feverModeMultiplier;
    if (timerActiveTukangKendang > 0) m = m * tukangKendangMultiplier;
    if (active(kucingKeberuntungan)) m = m + m;
    if (active(kucingKeberuntunganEvent)) m = m * 1.5f;
    const float v = eng::num::roundToOneDecimalHalfEven(m);
    lastPerformance = v;

    // Every seated member gets the same amount; a copy, since a label may change the list.
    const std::vector<eng::GameObject*> seated = arrayPenonton;
    for (eng::GameObject* o : seated) {
        auto* p = o ? o->getComponent<PenontonScript>() : nullptr;
        if (p) p->addKepuasan(v);
    }

    CharacterScript* cs = performer(*this);
    if (cs && cs->myVocalParticleSystem) cs->myVocalParticleSystem->play();

    if (feverMode) return;
    const bool tutorial = tutorialScript && tutorialScript->running();
    if (feverTimer < feverTimerMax) {
        feverTimer += 1.5f / feverTimerDivider;
        scene.ui.updateUIFeverTimer();
        if (tutorial && tutorialScript->tutorialStep == 14 && feverTimer / feverTimerMax > 0.75f) {
            for (eng::GameObject* b : {scene.ui.btnDailyRewards, scene.ui.btnOptions, scene.ui.btnExternalMusic})
                if (b) b->setActive(false);
            tutorialScript->setNextTutorialStep();
        }
    } else {
        // The stroke that finds the bar full starts the fever; it was paid at the normal rate.
        feverTimerDivider += 0.5f;
        feverTimer = feverTimerMax;
        feverMode = true;
        scene.ui.togglePopupFeverUI();
        if (BusScript* bus = stage(*this)) bus->updateTextureFeverMode();
        if (tutorial && tutorialScript->tutorialStep == 15) tutorialScript->setNextTutorialStep();
    }
}

void MainScript::feverCountdown() {
    if (!feverMode) return;
    if (feverTimer > 0) {
        feverTimer -= 1;
        GameScene::get().ui.updateUIFeverTimer();
        return;
    }
    feverTimer = 0;
    feverMode = false;
    GameScene::get().ui.togglePopupFeverUI();
    if (BusScript* bus = stage(*this)) bus->updateTextureLevel();
    if (CharacterScript* cs = performer(*this)) cs->idleFunction();
}

}  // namespace game
