/*
 * Runs the drummer panel: it shows the wait countdown and turns a watched advert into a call of
 * the drummer. A press on the offer goes through a confirmation popup to the advert, whose reward
 * starts his active period, reports the mission and saves. Visibility follows from the hub's
 * timers and the drummer's object, so updateButton has to run again after either changes.
 */
#include "game/events/UIContentKendangManager.h"

#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "game/audio/SoundEffectsHelper.h"
#include "game/core/DatabaseScript.h"
#include "game/core/GameScene.h"
#include "game/core/MainScript.h"
#include "game/events/AdsManager.h"
#include "game/events/MissionManager.h"
#include "game/events/TukangKendang.h"
#include "game/localisation/LEManager.h"
#include "game/ui/UIManager.h"

namespace game {

namespace {
// How long the HUD says why the panel does not open (seconds).
constexpr float kRefusalNoticeSeconds = 2.5f;
}  // namespace

void UIContentKendangManager::awake() { bind(); }

// Called from awake and from open, so the widgets are ready whichever comes first; the flag keeps
// the button from getting a second listener.
void UIContentKendangManager::bind() {
    if (bound_) return;
    bound_ = true;
    if (eng::GameObject* b = gameObject()->find("btn_upgrade")) {
        btn_upgrade = b->getComponent<eng::Button>();
        if (btn_upgrade) btn_upgrade->addListener([this] { onClickUpgrade(); });
        if (eng::GameObject* t = b->find("txt_lvl")) txt_level = t->getComponent<eng::Text>();
    }
}

void UIContentKendangManager::open() {
    bind();
    GameScene& scene = GameScene::get();
    const MainScript& hub = scene.hub;
    // Refreshes the visibility first, so the check below tells whether the offer is available now.
    updateTimeUI();
    if (gameObject()->activeSelf()) return;
    // The drummer button stays on the HUD while the offer is away: it says why.
    if (hub.tukangKendang && hub.tukangKendang->activeSelf())
        scene.ui.showNotifGeneric(LEManager::text("drummerPanelOnBus"), kRefusalNoticeSeconds);
    else
        scene.ui.showNotifGeneric(
            LEManager::text("drummerPanelCooldown") + " " + UIManager::formatToHHMMSS(hub.timerWaitMasKendangAd),
            kRefusalNoticeSeconds);
}

void UIContentKendangManager::updateButton() {
    const MainScript& hub = GameScene::get().hub;
    const bool drummerHere = hub.tukangKendang && hub.tukangKendang->activeSelf();
    gameObject()->setActive(!drummerHere && hub.timerWaitMasKendangAd <= 0);
}

void UIContentKendangManager::updateTimeUI() {
    // The text shows the drummer's own wait; the panel's visibility depends on a different timer,
    // the advert cooldown.
    if (txt_level) txt_level->text = UIManager::formatToHHMMSS(GameScene::get().hub.timerWaitTukangKendang);
    updateButton();
}

void UIContentKendangManager::onClickUpgrade() {
    UIManager& ui = GameScene::get().ui;
    eng::GameObject* popup = ui.UIPopupYesNo;
    // Without a popup to confirm in, the advert starts directly.
    if (!popup) return ShowRewardedAd();
    popup->setActive(true);
    bounceKendangPopup(popup);
    setKendangText(popup, "txt_content", LEManager::text("popupPercepatKendangIklan"));
    if (eng::GameObject* ok = popup->find("btn_ok"))
        if (auto* b = ok->getComponent<eng::Button>()) {
            // Listeners left from an earlier opening are dropped; otherwise one press would
            // request several adverts.
            b->removeAllListeners();
            b->addListener([this, popup] {
                SoundEffectsHelper& sounds = GameScene::get().sounds;
                sounds.MakeSound(sounds.ButtonSound);
                ShowRewardedAd();
                popup->setActive(false);
            });
        }
}

void UIContentKendangManager::ShowRewardedAd() {
    GameScene::get().ads.ShowRewarded([this] { setReward(); }, kendangAdvertFailed);
}

void UIContentKendangManager::setReward() {
    GameScene& scene = GameScene::get();
    // The cooldown is set before updateTimeUI, because updateButton hides the panel while it is
    // above zero.
    scene.hub.timerWaitMasKendangAd = kCallCooldownSeconds;
    scene.hub.setupTukangKendang(kCallSeconds, true);
    scene.missions.progressMissionID(kMissionCallDrummer);
    updateTimeUI();
    scene.db.saveDataWait();
}

}  // namespace game
