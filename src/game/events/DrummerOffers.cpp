// The drummer's popups: the offer when he is tapped, the notice that he plays,
// the result when he leaves, and the wait countdowns.
#include <spdlog/spdlog.h>

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "game/audio/SoundEffectsHelper.h"
#include "game/core/DatabaseScript.h"
#include "game/core/GameScene.h"
#include "game/core/MainScript.h"
#include "game/events/AdsManager.h"
#include "game/events/MissionManager.h"
#include "game/events/TukangKendang.h"
#include "game/events/UIContentKendangManager.h"
#include "game/localisation/LEManager.h"
#include "game/ui/UIManager.h"

namespace game {

namespace {
// The active period the tap offer asks for (seconds).
constexpr float kTapOfferSeconds = 60;
// How long the notice that he plays stays up (seconds).
constexpr float kPlayingNoticeSeconds = 3.5f;
}  // namespace

// Does nothing when base is null, the path leads nowhere or the object found has no Text, so
// callers can pass a popup without checking its parts. The path is relative to base, as in
// "btn_ok/Text".
void setKendangText(eng::GameObject* base, const char* path, const std::string& text) {
    eng::GameObject* o = base ? base->find(path) : nullptr;
    if (auto* t = o ? o->getComponent<eng::Text>() : nullptr) t->text = text;
}

// A popup shown again while it still bounces would otherwise start from a half-grown scale: its
// tweens are cancelled and the scale put back to one before the new bounce. The popup must not be
// null.
void bounceKendangPopup(eng::GameObject* popup) {
    eng::Runtime::get().tweens().cancelObject(popup);
    popup->setLocalScale(eng::Vec3::one());
    GameScene::get().hub.giveBounceEffect(popup, 1.1f);
}

// The failure callback of both advert offers, the tap offer here and the call-again offer. It
// shows a notice and touches no timer, so a failed advert starts no active period.
void kendangAdvertFailed() {
    GameScene::get().ui.showPopupGeneric(LEManager::text("popupFailShowingAd"), LEManager::text("btnOkFormal"));
}

void UIManager::showPopupTutorialKendang() {
    if (!UIPopupYesNo) {
        spdlog::info("Drummer tapped; no confirmation popup in the scene");
        return;
    }
    UIPopupYesNo->setActive(true);
    setKendangText(UIPopupYesNo, "txt_content", LEManager::text("MasKendangPopup"));
    setKendangText(UIPopupYesNo, "btn_ok/Text", LEManager::text("btnOkFormal"));
    if (eng::GameObject* ok = UIPopupYesNo->find("btn_ok"))
        if (auto* b = ok->getComponent<eng::Button>()) {
            // The listener is added at each showing. Without the removal, a second showing would
            // leave two, and one press would ask for two adverts.
            b->removeAllListeners();
            b->addListener([this] {
                GameScene::get().ads.ShowRewarded(
                    [] {
                        GameScene& scene = GameScene::get();
                        // Asking for 60 seconds stays below the 120 of a counted call, so
                        // setupTukangKendang ignores the false here and sets masKendangFromAds to
                        // true. The haul is then shown on the popup without the call-again offer.
                        scene.hub.setupTukangKendang(kTapOfferSeconds, false);
                        scene.sounds.MakeSound(scene.sounds.ButtonSound);
                        scene.missions.progressMissionID(kMissionCallDrummer);
                    },
                    kendangAdvertFailed);
                // Closes with the press, whichever of the two callbacks runs.
                if (UIPopupYesNo) UIPopupYesNo->setActive(false);
            });
        }
    bounceKendangPopup(UIPopupYesNo);
}

void UIManager::showPopupMasKendangAktif() {
    if (!UIPopupMasKendangAktif) return;
    eng::GameObject* notice = UIPopupMasKendangAktif;
    notice->setActive(true);
    bounceKendangPopup(notice);
    // The delay is hung on the manager's object, not on the notice, because bounceKendangPopup
    // cancels the tweens of the notice itself.
    eng::Runtime::get().tweens().delayedCall(gameObject(), kPlayingNoticeSeconds,
                                             [notice] { notice->setActive(false); });
}

void UIManager::showPopupHasilKendang(bool withAds) {
    // The tick passes the opposite of masKendangFromAds: a period of 120 seconds asked for with
    // fromAds false gets the popup with the offer, while a tap offer or a call-again gets the
    // other.
    eng::GameObject* popup = withAds ? UIPopupHasilKendang : UIPopupHasilKendangNoAds;
    GameScene& scene = GameScene::get();
    if (!popup) {
        spdlog::info("Drummer's haul: {}", scene.hub.hasilKendangan);
        return;
    }
    popup->setActive(true);
    setKendangText(popup, "txt_content", LEManager::text("MasKendangPopupHasil"));
    if (eng::GameObject* prize = popup->find("txt_content_prize"))
        if (auto* t = prize->getComponentInChildren<eng::Text>(true))
            t->text = scene.db.formatNumber(scene.hub.hasilKendangan);
    bounceKendangPopup(popup);
}

// Runs after the tick has taken a second off the wait. The panel is refreshed only while it is
// visible, and the label's text is set even when hidden.
void UIManager::updateUITimerKendang() {
    if (UITimerWaitKendang) UITimerWaitKendang->text = formatToHHMMSS(GameScene::get().hub.timerWaitTukangKendang);
    if (UIContentTukangKendang && UIContentTukangKendang->activeInHierarchy())
        if (auto* panel = UIContentTukangKendang->getComponent<UIContentKendangManager>()) panel->updateTimeUI();
}

}  // namespace game
