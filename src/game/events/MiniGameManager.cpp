/*
 * Runs the cool-downs of two mini-games and switches the screen between the bus and a game. A
 * press on a trigger leads to a confirmation, whose button enters the game if its wait is over;
 * finishPlay then pays the prize and restarts the wait, and exitMiniGameMode brings the bus back.
 * The timers live in memory and are copied to the preference store at each change, from where
 * awake restores them. isMiniGameMode guards both directions, so that entering twice or leaving
 * twice has no effect.
 */
#include "game/events/MiniGameManager.h"

#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

#include "engine/GameObject.h"
#include "engine/Numeric.h"
#include "engine/PrefStore.h"
#include "engine/Probe.h"
#include "engine/Runtime.h"
#include "engine/SceneData.h"
#include "engine/SceneLoader.h"
#include "engine/Tween.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "game/audio/SoundEffectsHelper.h"
#include "game/core/DatabaseScript.h"
#include "game/core/GameScene.h"
#include "game/core/MainScript.h"
#include "game/core/ShakeControler.h"
#include "game/events/MissionManager.h"
#include "game/localisation/LEManager.h"
#include "game/minigames/MiniGameOne.h"
#include "game/minigames/MiniGameTwo.h"
#include "game/minigames/TriggerIconPulse.h"
#include "game/persistence/StoreKeys.h"
#include "game/progression/MultipleImage.h"
#include "game/stage/PenontonScript.h"
#include "game/ui/UIManager.h"

namespace game {

namespace {

// How often the clock is stored while a mini-game holds the game clock: the game stays open,
// so that time must not count as time away at the next start.
constexpr float kClockSaveSeconds = 1.0f;

// Any id other than 1 is taken as game 2, here and in cooldownLength, so callers must pass 1 or 2.
const char* storeKey(int id) { return id == 1 ? keys::kMiniGame1Wait : keys::kMiniGame2Wait; }

float cooldownLength(int id) { return id == 1 ? MiniGameManager::kCooldown1 : MiniGameManager::kCooldown2; }

void setChildActive(eng::GameObject* trigger, const char* name, bool on) {
    if (eng::GameObject* o = trigger ? trigger->find(name) : nullptr) o->setActive(on);
}

// Keeps whole seconds, rounded down. Without a preference store the timer lives in memory alone.
void storeTimer(int id, float value) {
    if (eng::PrefStore* prefs = eng::Runtime::currentPrefs())
        prefs->setInt(storeKey(id), eng::num::floorToInt32Sat(value));
}

}  // namespace

void MiniGameManager::load(const nlohmann::json& d, eng::SceneLoader& loader) {
    eng::read(d, "isMiniGameMode", isMiniGameMode);
    loader.ref(d, "GOTriggerMiniGame1", GOTriggerMiniGame1);
    loader.ref(d, "GOTriggerMiniGame2", GOTriggerMiniGame2);
    loader.ref(d, "miniGame1GO", miniGame1GO);
    loader.ref(d, "miniGame2GO", miniGame2GO);
}

void MiniGameManager::visitRefs(eng::RefVisitor& v) {
    v(GOTriggerMiniGame1);
    v(GOTriggerMiniGame2);
    v(miniGame1GO);
    v(miniGame2GO);
}

// Restores both waits before the triggers are drawn. A game with no stored value, as on a first
// start, begins with its full cool-down rather than ready to play.
void MiniGameManager::awake() {
    eng::PrefStore* prefs = eng::Runtime::currentPrefs();
    for (int id = 1; id <= 2; ++id) {
        float& timer = id == 1 ? timerMiniGame1 : timerMiniGame2;
        // A value outside the cool-down's range was not written by the game: it counts as absent.
        if (prefs && prefs->hasKey(storeKey(id))) {
            const std::int32_t v = prefs->getInt(storeKey(id), -1);
            // Both ends are allowed: 0 is a game ready to play, and the full length is one whose
            // wait has just begun.
            if (v >= 0 && static_cast<float>(v) <= cooldownLength(id)) {
                timer = static_cast<float>(v);
                continue;
            }
            spdlog::warn("Stored {} = {} is not a cool-down; it starts again", storeKey(id), v);
        }
        // Reached when the value is absent or refused; it also writes the full wait over the old
        // value, so a bad one is not met again at the next start.
        resetTimer(id);
    }
    showTimer(1);
    showTimer(2);
    auto& probes = eng::Probes::instance();
    auto f = [](float v) { return eng::num::formatInt(eng::num::floorToInt32Sat(v)); };
    probes.add("timerMiniGame1", this, [this, f] { return f(timerMiniGame1); });
    probes.add("timerMiniGame2", this, [this, f] { return f(timerMiniGame2); });
    probes.add("isMiniGameMode", this, [this] { return std::string(isMiniGameMode ? "true" : "false"); });
    probes.add("MiniGameID", this, [this] { return std::to_string(MiniGameID); });
}

// The probes added in awake capture this, so they must go before the object does.
void MiniGameManager::onDestroy() { eng::Probes::instance().removeOwner(this); }

// An unknown id reads as 0, the same as ready, so this alone does not prove that a game exists;
// enterMiniGameMode also checks for its root.
float MiniGameManager::cooldownOf(int _id) const {
    if (_id == 1) return timerMiniGame1;
    if (_id == 2) return timerMiniGame2;
    return 0;
}

void MiniGameManager::resetTimerMiniGame1() { resetTimer(1); }
void MiniGameManager::resetTimerMiniGame2() { resetTimer(2); }
void MiniGameManager::updateTimerMiniGame1() { updateTimer(1); }
void MiniGameManager::updateTimerMiniGame2() { updateTimer(2); }

void MiniGameManager::resetTimer(int id) {
    (id == 1 ? timerMiniGame1 : timerMiniGame2) = cooldownLength(id);
    showTimer(id);
    // Stored at once: a quit or a kill right after a play must not find the old value.
    storeTimer(id, cooldownOf(id));
}

// Takes one second off and stops at 0: from 1 it goes to 0 and the trigger becomes ready, and from
// 0 it falls to -1 and is put back to 0. It is shown and stored each time, even when it stays at
// 0.
void MiniGameManager::updateTimer(int id) {
    float& timer = id == 1 ? timerMiniGame1 : timerMiniGame2;
    timer -= 1;
    if (timer <= 0) timer = 0;
    showTimer(id);
    storeTimer(id, timer);
}

void MiniGameManager::showTimer(int id) {
    const float timer = cooldownOf(id);
    eng::GameObject* trigger = id == 1 ? GOTriggerMiniGame1 : GOTriggerMiniGame2;
    if (!trigger) return;
    // The trigger stays pressable while it counts down: a press then says how long is left.
    const bool ready = timer <= 0;
    if (eng::GameObject* icon = trigger->find("icon")) {
        if (auto* pulse = icon->getComponent<TriggerIconPulse>()) pulse->setEnabled(ready);
        // Only the waiting state sets a picture and a scale here; once ready, the icon is left to
        // its pulse.
        if (!ready) {
            if (auto* pictures = icon->getComponent<MultipleImage>()) pictures->setImageID(0);
            icon->setLocalScale({kWaitingIconScale, kWaitingIconScale, kWaitingIconScale});
        }
    }
    setChildActive(trigger, "bg_time", !ready);
    setChildActive(trigger, "txt_time", !ready);
    if (eng::GameObject* t = trigger->find("txt_time"))
        if (auto* label = t->getComponent<eng::Text>()) label->text = UIManager::formatToHHMMSS(timer);
}

// Checks the wait when the trigger is pressed and, if time is left, shows it in a notice instead
// of the popup. The game itself starts from the popup's button.
void MiniGameManager::showConfirmBeforMinigame(int _id) {
    GameScene& scene = GameScene::get();
    UIManager& ui = scene.ui;
    if (isMiniGameMode) return;
    if (cooldownOf(_id) > 0) {
        ui.showNotifGeneric(LEManager::text("miniGameBelumBisa") + " " + UIManager::formatToHHMMSS(cooldownOf(_id)),
                            2.0f);
        return;
    }
    eng::GameObject* popup = _id == 1   ? ui.UIPopupTutorialMiniGame1
                             : _id == 2 ? ui.UIPopupTutorialMiniGame2
                                        : ui.UIPopupYes;
    if (!popup) {
        spdlog::warn("No confirmation popup for mini-game {}", _id);
        return;
    }
    // Ids without a popup of their own share UIPopupYes, so its text is written anew for the id.
    // Its button still cannot start a game, since enterMiniGameMode finds no root for such an id.
    if (_id != 1 && _id != 2)
        if (eng::GameObject* c = popup->find("txt_content"))
            if (auto* t = c->getComponentInChildren<eng::Text>(true))
                t->text = "Ini adalah template instruksi untuk minigame: " + std::to_string(_id);
    popup->setActive(true);
    scene.hub.giveBounceEffect(popup, 1.1f);
    eng::GameObject* ok = popup->find("btn_ok");
    auto* button = ok ? ok->getComponent<eng::Button>() : nullptr;
    if (!button) return;
    // Listeners pile up over showings, and on the shared popup an old one would still carry an
    // earlier id.
    button->removeAllListeners();
    button->addListener([this, popup, _id] {
        GameScene& s = GameScene::get();
        s.sounds.MakeSound(s.sounds.ButtonSound);
        // Checks the mode and the wait again, as the popup may have stayed open for a while. The
        // popup closes even if the game is refused.
        enterMiniGameMode(_id);
        popup->setActive(false);
    });
}

// Clears the bus before the game appears: the audience leaves, the per-second update pauses, the
// bus interface and strokes go off, and then the game's root comes on. exitMiniGameMode must undo
// whatever is switched off here.
void MiniGameManager::enterMiniGameMode(int _id) {
    // No third game exists: a game without its scene would leave the player without a way back.
    eng::GameObject* root = _id == 1 ? miniGame1GO : _id == 2 ? miniGame2GO : nullptr;
    if (isMiniGameMode || !root || cooldownOf(_id) > 0) {
        spdlog::warn("Mini-game {} cannot start now", _id);
        return;
    }
    GameScene& scene = GameScene::get();
    MainScript& hub = scene.hub;
    isMiniGameMode = true;
    MiniGameID = _id;

    // Loops over a copy, so that a removal which changes arrayPenonton cannot upset the iteration.
    const std::vector<eng::GameObject*> leaving = hub.arrayPenonton;
    for (eng::GameObject* m : leaving)
        if (auto* p = m ? m->getComponent<PenontonScript>() : nullptr) p->fungsiSelesaiForceRemove(false);
    hub.arrayPenonton.clear();

    scene.ui.pauseUpdatePerSecond();
    // Needs isMiniGameMode already set, as the repeating save ends once it finds the mode off.
    keepClockSaved();
    scene.ui.hideUpgradeUI();
    scene.ui.hidePopupUIPlaylistMusic();
    // Strokes belong to the bus: none count while a mini-game has the screen.
    scene.shake.setEnabled(false);

    if (scene.ui.MainUI) scene.ui.MainUI->setActive(false);
    hub.gameObject()->setActive(false);

    // The root is made active before its game is reset or initialised.
    root->setActive(true);
    if (_id == 1) {
        if (auto* one = root->getComponent<MiniGame1>()) one->reset();
        scene.missions.progressMissionID(1);
    } else if (auto* two = root->getComponent<MiniGame2>()) {
        two->init();
    }
}

// Undoes enterMiniGameMode and pays nothing: the prize and the new cool-down belong to finishPlay.
void MiniGameManager::exitMiniGameMode() {
    if (!isMiniGameMode) return;
    GameScene& scene = GameScene::get();
    MainScript& hub = scene.hub;
    isMiniGameMode = false;
    MiniGameID = 0;
    // Drops the clock save still pending, so that a quick re-entry does not run two chains of
    // saves side by side.
    eng::Runtime::get().tweens().cancel(clockSaveId_);
    clockSaveId_ = 0;

    // The bus comes back before its audience is filled again, because entering emptied
    // arrayPenonton.
    hub.gameObject()->setActive(true);
    hub.fillAudience();
    // A drummer with time left in his active period is set playing again after the hub was
    // switched off.
    if (hub.timerActiveTukangKendang > 0 && hub.tukangKendang)
        if (auto* a = hub.tukangKendang->getComponentInChildren<eng::Animator>(true)) a->setTrigger("Playing");
    scene.shake.setEnabled(true);
    scene.ui.resumeUpdatePerSecond();

    if (scene.ui.MainUI) scene.ui.MainUI->setActive(true);
    if (miniGame1GO) miniGame1GO->setActive(false);
    if (miniGame2GO) miniGame2GO->setActive(false);
}

// Ignores an id other than 1 or 2, paying nothing. The screen stays in the mini-game; leaving it
// is a separate call.
void MiniGameManager::finishPlay(int _id, std::int32_t prize) {
    if (_id != 1 && _id != 2) return;
    GameScene& scene = GameScene::get();
    // Straight to the stars, not through the credit of the bus (no achievements, no drummer's haul).
    scene.db.stars = addSaturating(scene.db.stars, prize);
    scene.db.saveDataGold();
    // The cool-down starts with the prize: quitting on the result must not allow a replay.
    resetTimer(_id);
    // Flushed after both the prize and the new wait have been handed over, so that one does not
    // reach the disk without waiting for the other.
    if (eng::PrefStore* prefs = eng::Runtime::currentPrefs()) prefs->flush();
}

// A single delayed call that arms the next one. Each round replaces clockSaveId_, so
// exitMiniGameMode cancels the call that is pending now, not one that has already run.
void MiniGameManager::keepClockSaved() {
    clockSaveId_ = eng::Runtime::get()
                       .tweens()
                       .delayedCall(gameObject(), kClockSaveSeconds,
                                    [this] {
                                        if (!isMiniGameMode) return;
                                        GameScene::get().db.saveDataTime();
                                        keepClockSaved();
                                    })
                       .id();
}

}  // namespace game
