// The drummer's part of the game clock: his three timers, once a second.
#include "engine/GameObject.h"
#include "engine/ui/Graphic.h"
#include "game/audio/SoundEffectsHelper.h"
#include "game/core/DatabaseScript.h"
#include "game/core/GameScene.h"
#include "game/core/MainScript.h"
#include "game/ui/UIManager.h"

namespace game {

namespace {
// While he plays, his drum sounds every this many seconds.
constexpr int kDrumEverySeconds = 4;
}  // namespace

void UIManager::tickKendang() {
    GameScene& scene = GameScene::get();
    MainScript* ms = &scene.hub;
    const float wasCooldown = ms->timerWaitMasKendangAd, wasWait = ms->timerWaitTukangKendang,
                wasActive = ms->timerActiveTukangKendang;

    ms->timerWaitMasKendangAd -= 1;
    if (ms->timerWaitMasKendangAd <= 0) {
        if (btnIconKendang) btnIconKendang->setActive(true);
        ms->timerWaitMasKendangAd = 0;
    }

    if (ms->timerWaitTukangKendang > 0) {
        ms->timerWaitTukangKendang -= 1;
        updateUITimerKendang();
        if (ms->timerWaitTukangKendang <= 0) ms->startTukangKendang();
    } else if (btnIconKendang) {
        btnIconKendang->setActive(false);
    }

    if (ms->timerActiveTukangKendang > 0) {
        ms->timerActiveTukangKendang -= 1;
        if (UITimerMain) UITimerMain->text = formatToHHMMSS(ms->timerActiveTukangKendang);
        if (ms->timerActiveTukangKendang <= 0) {
            ms->waitNextTukangKendang();
            if (UITimerMain) UITimerMain->gameObject()->setActive(false);
            // The notice that he plays goes with him.
            if (UIPopupMasKendangAktif) UIPopupMasKendangAktif->setActive(false);
            showPopupHasilKendang(!ms->masKendangFromAds);
        } else if (static_cast<int>(ms->timerActiveTukangKendang) % kDrumEverySeconds == 0) {
            scene.sounds.MakeSound("drum");
        }
    }

    // Stored whenever a timer moved, so that a kill costs at most this second.
    if (ms->timerWaitMasKendangAd != wasCooldown || ms->timerWaitTukangKendang != wasWait ||
        ms->timerActiveTukangKendang != wasActive)
        scene.db.saveDataWait();
}

}  // namespace game
