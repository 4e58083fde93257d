// The HUD: creation, first frame, init, the refresh operations, the time
// formatter and the per-frame input that is not a stroke.
#include "game/persistence/StoreKeys.h"
#include "game/ui/UIManager.h"

#include <cmath>

#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

#include "engine/GameObject.h"
#include "engine/Numeric.h"
#include "engine/PrefStore.h"
#include "engine/Probe.h"
#include "engine/Runtime.h"
#include "engine/SceneLoader.h"
#include "engine/Tween.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiQuery.h"
#include "game/audio/SoundEffectsHelper.h"
#include "game/core/DatabaseScript.h"
#include "game/core/GameScene.h"
#include "game/core/MainScript.h"
#include "game/events/MiniGameManager.h"
#include "game/events/MissionManager.h"
#include "game/media/PlaylistPanel.h"
#include "game/progression/PopupSelectionScript.h"
#include "game/progression/UIContentUpgrade.h"
#include "game/progression/UpgradeGOManager.h"
#include "game/stage/CharacterScript.h"
#include "game/stage/ClickAndGetMoney.h"
#include "game/stage/PenontonScript.h"

namespace game {

namespace {

// Gives null when the base is null, the path finds nothing or the object has no Text, so a caller
// tests one pointer and a HUD lacking that label is simply skipped.
eng::Text* textAt(eng::GameObject* base, const char* path) {
    if (!base) return nullptr;
    eng::GameObject* o = base->find(path);
    return o ? o->getComponent<eng::Text>() : nullptr;
}

// The scale pulse of the gold counter: from 1 to `to` and back once.
void pulse(eng::GameObject* obj, float to) {
    if (!obj) return;
    auto& tw = eng::Runtime::get().tweens();
    // A pulse may start while the last one still runs. Cancelling it and setting the scale back to
    // 1 gives every pulse the same start; otherwise one begun at 1.3 would swing back to 1.3 and
    // leave the object enlarged. This also ends any other tween on the object.
    tw.cancelObject(obj);
    obj->setLocalScale(eng::Vec3::one());
    tw.scale(obj, {to, to, to}, 0.1f).pingPong(1);
}

}  // namespace

void UIManager::awake() {
    // With MainUI set, these lookups replace whatever load() read for the two icons, so the object
    // paths under MainUI decide, not the scene's references. Renaming those children leaves the
    // icons without their effects.
    if (MainUI) {
        iconGold = MainUI->find("ui_Duit/img_icon");
        iconGoldBG = MainUI->find("ui_Duit/BG");
    }
    // The weak reference is taken while the target is known to exist, since the raw pointer alone
    // cannot tell later whether the object was destroyed.
    if (balloonTarget) balloonWatch_ = balloonTarget->weak();

    // Both probes capture this, so they are registered with it as owner and onDestroy() removes
    // them by that owner. The ticking probe checks the Runtime first, then asks whether the tween
    // stored in IDUpdatePerSec is still active.
    auto& probes = eng::Probes::instance();
    probes.add("ui.clockStopped", this, [this] { return std::string(clockStopped_ ? "1" : "0"); });
    probes.add("ui.ticking", this, [this] {
        bool on = eng::Runtime::exists() && eng::Runtime::get().tweens().isActive(IDUpdatePerSec);
        return std::string(on ? "1" : "0");
    });
}

// Lifts the black screen only when the preferences hold keys::kOpening. The early return also
// skips filling fbLink, so on a run without that key the list keeps what load() gave it.
void UIManager::start() {
    // Without the opening ever played the controller's start-up uncovers the scene.
    if (!eng::Runtime::get().hasPrefs() || !eng::Runtime::get().prefs().hasKey(keys::kOpening)) return;
    if (blackScreen) blackScreen->setActive(false);
    fbLink.push_back(socialPageAddress);
    fbLink.push_back(socialPageAddress);
}

// The probes and the pending tick call back into this object, so both must go before it does. The
// Runtime may already be gone at shutdown, and its tweens with it, hence the check.
void UIManager::onDestroy() {
    eng::Probes::instance().removeOwner(this);
    if (eng::Runtime::exists()) eng::Runtime::get().tweens().cancel(IDUpdatePerSec);
}

// Needs a running GameScene, since the fever gauge reads its hub. The upgrade lists are built
// first, then the first tick is scheduled one second ahead; its id is kept so that onDestroy() can
// cancel it.
void UIManager::init() {
    reloadUpgradeUICharacter();
    reloadUpgradeUIStage();
    updateUIFeverTimer();
    IDUpdatePerSec = eng::Runtime::get().tweens().delayedCall(gameObject(), 1.0f, [this] { UpdatePerSecond(); }).id();
    // Rebuilt from the direct children of MainUI whose names contain "btn_tab", replacing the list
    // read by load(). Without MainUI the list ends up empty, and a tab button nested deeper or
    // named otherwise is not found.
    tabButtons.clear();
    if (MainUI)
        for (auto& ch : MainUI->children())
            if (ch->name().find("btn_tab") != std::string::npos) tabButtons.push_back(ch.get());
    tellStoreRestored();
}

// Redraws the HUD from the database: counters, upgrade panel, tab badges and the drummer's timer.
// In mini-game mode it returns at once, so nothing here changes until a call made after the mode
// ends.
void UIManager::updateUI() {
    GameScene& scene = GameScene::get();
    if (scene.miniGames.isMiniGameMode) return;
    DatabaseScript* db = &scene.db;

    if (textDuit) textDuit->text = db->getGoldInString();
    if (textStars) textStars->text = eng::num::formatInt(db->stars);
    // Runs before the multiplier and the fare total are read below, so any change it makes to them
    // shows in the same refresh.
    db->updateCharacterStats();

    // The child count is checked because child(0) is taken without a test of its own. These two
    // values are written even while the panel is hidden, unlike the entries below.
    if (UpgradeUI && UpgradeUI->childCount() > 0) {
        if (eng::GameObject* box = UpgradeUI->child(0)->find("BGOpt")) {
            if (auto* t = textAt(box, "ui_PlayerMultiplier/txt_value"))
                t->text = eng::num::formatFloat(db->characterBonusMultiplier);
            if (auto* t = textAt(box, "ui_TotalTarif/txt_value")) t->text = eng::num::formatInt(db->goldTotalTarif());
        }
    }
    // Entries are refreshed only while the panel is visible; those of a closed panel stay as they
    // were until updateUI() runs with it open. Destroyed children can still be in the list and are
    // passed over.
    if (UpgradeUI && UpgradeUI->activeInHierarchy()) {
        for (eng::GameObject* list : {panelUICharUpgrade, panelUIStageUpgrade, panelUIRouteUpgrade}) {
            if (!list) continue;
            for (auto& ch : list->children())
                if (auto* e = ch->isDestroyed() ? nullptr : ch->getComponent<UIContentUpgrade>()) e->updateMyUI();
        }
    }

    // Lights a tab's mark when at least one upgrade is affordable, counting its price and
    // unlocking cost together. With 500 gold, 300 + 150 lights it and 300 + 250 does not; an exact
    // match counts. The mark is cleared first, so it goes out again once the gold is spent.
    auto badgeUpgrades = [&](eng::GameObject* tab, const std::vector<UpgradeGOManager*>& items) {
        if (!tab) return;
        eng::GameObject* badge = tab->find("icon_new");
        if (!badge) return;
        badge->setActive(false);
        for (UpgradeGOManager* u : items) {
            if (u && u->price + u->priceForUnlocking <= db->gold) {
                badge->setActive(true);
                break;
            }
        }
    };
    badgeUpgrades(tabCharBtn, db->arrayGOUpgChar);
    badgeUpgrades(tabBusBtn, db->arrayGOUpgStage);
    badgeUpgrades(tabRouteBtn, db->arrayGOUpgRoute);

    if (tabIAPBtn) {
        if (eng::GameObject* badge = tabIAPBtn->find("icon_new")) {
            badge->setActive(false);
            // The rule of the shop entries' own marks: a star price is compared with stars, a prize never.
            for (std::size_t i = 0; i < scene.hub.mainCharArray.size(); ++i) {
                if (shopEntryLit(characterOffer(scene.hub, static_cast<int>(i)), *db)) {
                    badge->setActive(true);
                    break;
                }
            }
        }
    }
    updateUITimerKendang();
}

void UIManager::updateUIGold() {
    GameScene& scene = GameScene::get();
    if (textDuit) {
        textDuit->text = scene.db.getGoldInString();
        pulse(textDuit->gameObject(), 1.5f);
    }
    pulse(iconGoldBG, 0.9f);
    if (iconGold) scene.hub.giveBounceEffect(iconGold, 1.1f);
}

// Only hours and minutes are floored, so a fraction of a second stays in the last field. For 3725
// the hours are 1, the rest 125, the minutes 2 and the seconds 5; each field below 10 gets a
// leading zero. Hours are not wrapped at 24.
std::string UIManager::formatToHHMMSS(float _value) {
    float hours = std::floor(_value / 3600.0f);
    float rest = _value - hours * 3600.0f;
    float minutes = std::floor(rest / 60.0f);
    float seconds = rest - minutes * 60.0f;
    auto field = [](float v) {
        std::string s = eng::num::formatFloat(v);
        return v < 10.0f ? "0" + s : s;
    };
    return field(hours) + ":" + field(minutes) + ":" + field(seconds);
}

void UIManager::updateUIFeverTimer() {
    if (!UIFeverTimer) return;
    const MainScript& hub = GameScene::get().hub;
    // A zero maximum would fill the gauge with NaN.
    UIFeverTimer->fillAmount = hub.feverTimerMax != 0 ? hub.feverTimer / hub.feverTimerMax : 0.0f;
}

// Despite the name nothing is flipped: the banner follows hub.feverMode, so the caller must change
// the mode first, and a repeated call does no harm.
void UIManager::togglePopupFeverUI() {
    if (UIPopupFeverMode) UIPopupFeverMode->setActive(GameScene::get().hub.feverMode);
    updateUIFeverTimer();
}

// Orders the floating labels by seat depth: the greater z, the lower the sibling index. With 20
// seats, z = -2.5 gives 20 - 2 = 18 and z = 3 gives 20 - 8 = 12. Spectators without a label or a
// seat are skipped.
void UIManager::updateSortingGoldGetUI() {
    const GameScene& scene = GameScene::get();
    const std::int32_t seats = scene.db.penumpangMax;
    for (eng::GameObject* o : scene.hub.arrayPenonton) {
        PenontonScript* p = o ? o->getComponent<PenontonScript>() : nullptr;
        if (!p || !p->textUI || !p->currentSeat) continue;
        float z = p->currentSeat->position().z;
        p->textUI->setSiblingIndex(seats - static_cast<int>(std::floor(z + 5.0f)));
    }
}

bool UIManager::IsPointerOverUIObject() const { return eng::ui::isPointerOverUI(); }

// The balloon and the back key come before the stopped-clock check, so both still work then;
// handleBackKey() has its own guard for that state. Taps on the scene come last.
void UIManager::update() {
    if (UIBalloonText && UIBalloonText->activeInHierarchy()) updatePosBalloonText();

    auto& in = eng::Runtime::get().input();
    if (in.backPressed()) handleBackKey();
    if (clockStopped_) return;  // nothing behind the popup of a clock set back takes a tap

    bool touched = false;
    for (const eng::Touch& t : in.touches()) {
        if (t.phase != eng::TouchPhase::Began) continue;
        // Set even when the touch lands on the UI and is not dispatched. Otherwise the mirrored
        // mouse click below would be treated as a second tap of its own.
        touched = true;
        if (!IsPointerOverUIObject()) dispatchClick(t.position);
    }
    // The back ends mirror a click as touch 0 too; one tap is one dispatch.
    if (!touched && in.mouseButtonDown() && !IsPointerOverUIObject()) dispatchClick(in.mousePosition());
}

// One press undoes one thing, in a fixed order: file browser, popup, upgrade panel, playlist, quit
// popup; with none open it asks about quitting. So with a popup over the upgrade panel, the first
// press closes the popup, the second the panel and the third brings up the quit question.
void UIManager::handleBackKey() {
    SoundEffectsHelper& sounds = GameScene::get().sounds;
    sounds.MakeSound(sounds.ButtonSound);
    if (media::closeFileBrowser()) return;
    // The popup of a clock set back only leads to quitting, through its button.
    if (clockStopped_ && UIPopupYesForce && UIPopupYesForce->activeInHierarchy()) return;

    // Searched from the last child backwards, so of several open popups only the one latest in the
    // child order closes. The pointer is cleared first because it still holds the popup closed by
    // an earlier press.
    currentActivePopup = nullptr;
    if (PopupUI)
        for (auto it = PopupUI->children().rbegin(); it != PopupUI->children().rend(); ++it)
            if ((*it)->activeInHierarchy()) {
                currentActivePopup = it->get();
                break;
            }
    if (currentActivePopup) currentActivePopup->setActive(false);
    else if (UpgradeUI && UpgradeUI->activeInHierarchy()) hideUpgradeUI();
    else if (panelUIPlaylistMusic && panelUIPlaylistMusic->activeInHierarchy()) hidePopupUIPlaylistMusic();
    else if (UIPopupQuit && UIPopupQuit->activeInHierarchy()) hidePopupQuit();
    else showPopupQuit();
}

// Casts a ray up to 100 units from the main camera through the tapped point and picks the action
// by the name of the object hit. The mask limits hits to one layer, so objects on other layers
// neither react nor block. It is looked up once, on the first call that has a camera.
void UIManager::dispatchClick(eng::Vec2 screenPoint) {
    eng::Camera* cam = eng::Camera::main();
    if (!cam) return;
    static const int mask = eng::Physics::layerMaskOf("Clickable Objects");
    auto hit = eng::Physics::raycast(cam->screenPointToRay(screenPoint), 100.0f, mask);
    if (!hit) return;
    eng::GameObject* obj = hit->gameObject();
    if (!obj) return;
    const std::string name = obj->name();  // a handler may rename or destroy the object
    // The first two names must match exactly, while the last test accepts any name containing its
    // text, so numbered copies work too. No name can satisfy two of the tests, so one tap runs at
    // most one handler.
    if (name == "TukangKendang") showPopupTutorialKendang();
    if (name == "BoxArisan") showPopupTutorialArisan();
    if (name.find("LikeForMoney") != std::string::npos)
        if (auto* c = obj->getComponent<ClickAndGetMoney>()) c->clicked();
}

// Each key is spelled like its member, so renaming a key in the scene data breaks the link.
// References to objects go through the loader; strings, numbers and lists of strings are read
// directly.
void UIManager::load(const nlohmann::json& d, eng::SceneLoader& loader) {
    loader.ref(d, "btnCheat", btnCheat);
    loader.ref(d, "UIDebugger", UIDebugger);
    loader.ref(d, "UINotif", UINotif);
    loader.ref(d, "MainUI", MainUI);
    loader.ref(d, "MainUICaptureButton", MainUICaptureButton);
    loader.ref(d, "blackScreen", blackScreen);
    loader.ref(d, "btnLeftPanel", btnLeftPanel);
    loader.ref(d, "btnIconKendang", btnIconKendang);
    loader.ref(d, "btnDailyRewards", btnDailyRewards);
    loader.ref(d, "btnOptions", btnOptions);
    loader.ref(d, "btnExternalMusic", btnExternalMusic);
    loader.ref(d, "UIPopupFeverMode", UIPopupFeverMode);
    loader.ref(d, "UIFeverTimer", UIFeverTimer);
    loader.ref(d, "UITimerMain", UITimerMain);
    loader.ref(d, "UITimerWaitKendang", UITimerWaitKendang);
    loader.ref(d, "UIContentTukangKendang", UIContentTukangKendang);
    loader.ref(d, "mainCamera", mainCamera);
    loader.ref(d, "textDuit", textDuit);
    loader.ref(d, "textStars", textStars);
    loader.ref(d, "goldGetPrefab", goldGetPrefab);
    eng::read(d, "spriteIconCoin", spriteIconCoin);
    eng::read(d, "spriteIconStars", spriteIconStars);
    // Overwritten by awake() whenever MainUI is set.
    loader.ref(d, "iconGold", iconGold);
    loader.ref(d, "iconGoldBG", iconGoldBG);
    loader.ref(d, "panelButtonCapture", panelButtonCapture);

    loader.ref(d, "UpgradeUI", UpgradeUI);
    loader.ref(d, "UpgradeUIParent", UpgradeUIParent);
    loader.ref(d, "tabCharBtn", tabCharBtn);
    loader.ref(d, "tabBusBtn", tabBusBtn);
    loader.ref(d, "tabRouteBtn", tabRouteBtn);
    loader.ref(d, "tabIAPBtn", tabIAPBtn);
    loader.ref(d, "tabMissionBtn", tabMissionBtn);
    eng::read(d, "toggleTabActive", toggleTabActive);
    eng::read(d, "toggleTabNormal", toggleTabNormal);
    loader.ref(d, "panelUICharUpgrade", panelUICharUpgrade);
    loader.ref(d, "panelUIStageUpgrade", panelUIStageUpgrade);
    loader.ref(d, "panelUIRouteUpgrade", panelUIRouteUpgrade);
    loader.ref(d, "panelUIIAPUpgrade", panelUIIAPUpgrade);
    loader.ref(d, "PrefabUpgContent", PrefabUpgContent);
    // Only a starting value: init() clears this list and collects the tabs again by name.
    loader.refList(d, "tabButtons", tabButtons);
    loader.ref(d, "lastBtnTab", lastBtnTab);

    loader.ref(d, "PopupUI", PopupUI);
    loader.ref(d, "UIPopupLoadGame", UIPopupLoadGame);
    loader.ref(d, "UIPopupArisan", UIPopupArisan);
    loader.ref(d, "UIPopupHasilKendang", UIPopupHasilKendang);
    loader.ref(d, "UIPopupHasilKendangNoAds", UIPopupHasilKendangNoAds);
    loader.ref(d, "UIPopupDuitKurang", UIPopupDuitKurang);
    loader.ref(d, "UIPopupOption", UIPopupOption);
    loader.ref(d, "UIPopupQuit", UIPopupQuit);
    loader.ref(d, "UIPopupYesNo", UIPopupYesNo);
    loader.ref(d, "UIPopupYes", UIPopupYes);
    loader.ref(d, "UIPopupYesBig", UIPopupYesBig);
    loader.ref(d, "UIPopupYesBtnLong", UIPopupYesBtnLong);
    loader.ref(d, "UIPopupYesForce", UIPopupYesForce);
    loader.ref(d, "UIPopupInput", UIPopupInput);
    loader.ref(d, "UIPopupTutorialArisan", UIPopupTutorialArisan);
    loader.ref(d, "UIPopupTutorialMiniGame1", UIPopupTutorialMiniGame1);
    loader.ref(d, "UIPopupTutorialMiniGame2", UIPopupTutorialMiniGame2);
    loader.ref(d, "UIPopupCredits", UIPopupCredits);
    loader.ref(d, "UIPopupLoading", UIPopupLoading);
    loader.ref(d, "UIPopupPermission", UIPopupPermission);
    loader.ref(d, "UIPopupDailyReward", UIPopupDailyReward);
    loader.ref(d, "UIPopupStats", UIPopupStats);
    loader.ref(d, "UIWheelOfFortune", UIWheelOfFortune);
    loader.ref(d, "UIBalloonText", UIBalloonText);
    loader.ref(d, "UIPopupCharacterSelect", UIPopupCharacterSelect);
    loader.ref(d, "UIPopupStageSelect", UIPopupStageSelect);
    loader.ref(d, "UIContentCharacterRamadan", UIContentCharacterRamadan);
    loader.ref(d, "UIPopupLanguage", UIPopupLanguage);
    loader.ref(d, "UIPopupMasKendangAktif", UIPopupMasKendangAktif);
    loader.ref(d, "panelUIPlaylistMusic", panelUIPlaylistMusic);

    eng::read(d, "fbLink", fbLink);
    eng::read(d, "socialPageAddress", socialPageAddress);
    eng::read(d, "countBeforeCheckInvalid", countBeforeCheckInvalid);
    eng::read(d, "lastTickSaved", lastTickSaved);
    loader.ref(d, "balloonTarget", balloonTarget);
    eng::read(d, "musicMute", musicMute);
    eng::read(d, "soundMute", soundMute);
    eng::read(d, "vibrateMute", vibrateMute);
    eng::read(d, "vfxMute", vfxMute);
    loader.ref(d, "currentActivePopup", currentActivePopup);
    eng::read(d, "bonusShareHarian", bonusShareHarian);
}

// Hands over the same pointers that load() resolves, so a new reference belongs in both. Strings,
// numbers and tween ids are left out, as is balloonWatch_, which expires by itself.
void UIManager::visitRefs(eng::RefVisitor& v) {
    v(btnCheat);
    v(UIDebugger);
    v(UINotif);
    v(MainUI);
    v(MainUICaptureButton);
    v(blackScreen);
    v(btnLeftPanel);
    v(btnIconKendang);
    v(btnDailyRewards);
    v(btnOptions);
    v(btnExternalMusic);
    v(UIPopupFeverMode);
    v(UIFeverTimer);
    v(UITimerMain);
    v(UITimerWaitKendang);
    v(UIContentTukangKendang);
    v(mainCamera);
    v(textDuit);
    v(textStars);
    v(goldGetPrefab);
    v(iconGold);
    v(iconGoldBG);
    v(panelButtonCapture);
    v(UpgradeUI);
    v(UpgradeUIParent);
    v(tabCharBtn);
    v(tabBusBtn);
    v(tabRouteBtn);
    v(tabIAPBtn);
    v(tabMissionBtn);
    v(panelUICharUpgrade);
    v(panelUIStageUpgrade);
    v(panelUIRouteUpgrade);
    v(panelUIIAPUpgrade);
    v(PrefabUpgContent);
    // Bound by reference so that the visitor gets the slot in the vector and not a copy of the
    // pointer.
    for (auto*& b : tabButtons) v(b);
    v(lastBtnTab);
    v(PopupUI);
    v(UIPopupLoadGame);
    v(UIPopupArisan);
    v(UIPopupHasilKendang);
    v(UIPopupHasilKendangNoAds);
    v(UIPopupDuitKurang);
    v(UIPopupOption);
    v(UIPopupQuit);
    v(UIPopupYesNo);
    v(UIPopupYes);
    v(UIPopupYesBig);
    v(UIPopupYesBtnLong);
    v(UIPopupYesForce);
    v(UIPopupInput);
    v(UIPopupTutorialArisan);
    v(UIPopupTutorialMiniGame1);
    v(UIPopupTutorialMiniGame2);
    v(UIPopupCredits);
    v(UIPopupLoading);
    v(UIPopupPermission);
    v(UIPopupDailyReward);
    v(UIPopupStats);
    v(UIWheelOfFortune);
    v(UIBalloonText);
    v(UIPopupCharacterSelect);
    v(UIPopupStageSelect);
    v(UIContentCharacterRamadan);
    v(UIPopupLanguage);
    v(UIPopupMasKendangAktif);
    v(panelUIPlaylistMusic);
    v(balloonTarget);
    v(currentActivePopup);
}

}  // namespace game
