// The option switches as the store holds them, and the erasing of all progress.
#include <spdlog/spdlog.h>

#include "engine/GameObject.h"
#include "engine/PrefStore.h"
#include "engine/Runtime.h"
#include "engine/audio/Audio.h"
#include "engine/ui/Graphic.h"
#include "game/core/DatabaseScript.h"
#include "game/core/GameScene.h"
#include "game/core/MainScript.h"
#include "game/progression/UpgradeGOManager.h"
#include "game/ui/OptionsPopup.h"
#include "game/ui/UIManager.h"

namespace game {

namespace {

void muteSource(eng::GameObject* owner, bool mute) {
    if (!owner) return;
    if (auto* source = owner->getComponent<eng::AudioSource>()) source->mute = mute;
}

// A performer's voice may sit on a child and is added at its start when the scene has
// none: give it one now, so that the switch holds from the first note.
void mutePerformer(eng::GameObject* performer, bool mute) {
    if (!performer) return;
    auto* source = performer->getComponentInChildren<eng::AudioSource>(true);
    if (!source) source = performer->addComponent<eng::AudioSource>();
    source->mute = mute;
}

}  // namespace

namespace {

float flipped(float value) { return value == 1 ? 0.0f : 1.0f; }

}  // namespace

void UIManager::toggleMusic() {
    musicMute = flipped(musicMute);
    refreshSoundsOption();
}

void UIManager::toggleSound() {
    soundMute = flipped(soundMute);
    refreshSoundsOption();
}

void UIManager::toggleVibrate() {
    vibrateMute = flipped(vibrateMute);
    refreshToggleOption();
}

void UIManager::toggleVfx() {
    vfxMute = flipped(vfxMute);
    refreshToggleOption();
}

void UIManager::refreshSoundsOption() {
    muteSource(mainCamera, musicMute == 1);
    // Every performer, so that a switch of performer keeps the sound option.
    MainScript& hub = GameScene::get().hub;
    for (eng::GameObject* performer : hub.mainCharArray) mutePerformer(performer, soundMute == 1);
    mutePerformer(hub.mainChar, soundMute == 1);
    refreshToggleOption();
}

void UIManager::refreshToggleOption() {
    const struct {
        const char* button;
        float value;
    } switches[] = {
        {"btn_music", musicMute}, {"btn_sound", soundMute}, {"btn_vibrate", vibrateMute}, {"btn_vfx", vfxMute}};
    eng::GameObject* vfxButton = nullptr;
    for (const auto& s : switches) {
        eng::GameObject* b = UIPopupOption ? UIPopupOption->find(s.button) : nullptr;
        if (!b) continue;
        if (auto* img = b->getComponent<eng::Image>()) img->sprite = s.value != 1 ? toggleTabActive : toggleTabNormal;
        showSwitchState(b, s.value != 1);
        if (std::string(s.button) == "btn_vfx") vfxButton = b;
    }
    refreshAnalyticsOption();
    GameScene& scene = GameScene::get();
    eng::GameObject* vfx = scene.hub.GOVfx;
    if (vfx) {
        vfx->setActive(vfxMute != 1);
        // The effects run only while the options show their switch: at start they are off.
        if (!vfxButton || !vfxButton->activeInHierarchy()) vfx->setActive(false);
    }
    scene.db.saveDataOption();
}

void UIManager::resetAllData() {
    DatabaseScript* db = &GameScene::get().db;
    eng::PrefStore* prefs = eng::Runtime::currentPrefs();
    if (!prefs) {
        spdlog::warn("Reset of all data: no store");
        return;
    }
    spdlog::warn("Erasing all progress");
    prefs->deleteAll();
    resetToFresh(db->arrayGOUpgChar);
    resetToFresh(db->arrayGOUpgStage);
    resetToFresh(db->arrayGOUpgRoute);
    db->gold = 0;
    db->updateCharacterStats();
    db->getGoldTotalTarif();
    updateUI();
    db->saveDataGold();
}

}  // namespace game
