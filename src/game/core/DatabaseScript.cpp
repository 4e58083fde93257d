// Creation and first frame of the player state.
#include "game/core/DatabaseScript.h"

#include <cstdio>

#include <spdlog/spdlog.h>

#include "engine/Clock.h"
#include "engine/GameObject.h"
#include "engine/PrefStore.h"
#include "engine/Runtime.h"
#include "game/core/GameScene.h"
#include "game/core/MainScript.h"
#include "game/persistence/StoreKeys.h"
#include "game/stage/CharacterScript.h"
#include "game/ui/UIManager.h"

namespace game {

namespace {

// The local date and time as shown to the player; never parsed back.
std::string localDateTimeText() {
    const eng::DateTime d = eng::Runtime::get().clock().nowLocal();
    char buf[32];
    // Day first, as in 05/03/2024 07:08:09; these 19 characters and the terminator fit the buffer.
    std::snprintf(buf, sizeof buf, "%02d/%02d/%04d %02d:%02d:%02d", d.day, d.month, d.year, d.hour, d.minute, d.second);
    return buf;
}

}  // namespace

// Takes nothing from the scene data; the state is filled in awake and start.
void DatabaseScript::load(const nlohmann::json&, eng::SceneLoader&) {}

void DatabaseScript::awake() {
    // The controller wakes first and has made the context; without one this names what is missing.
    GameScene& scene = GameScene::openOnce(eng::Runtime::get().scene());
    eng::PrefStore* prefs = eng::Runtime::currentPrefs();
    // Has to run before the key is looked up below, because a recovery puts its values into this
    // same store.
    if (prefs) documentRecovered = recoverDocumentOfDamagedStore(*prefs);
    if (prefs && prefs->hasKey(keys::kSaveDataJson)) {
        nlohmann::json doc = nlohmann::json::parse(prefs->getString(keys::kSaveDataJson), nullptr, false);
        // An unreadable document does not stop the start: an empty object takes its place and
        // still gets a SaveTime.
        if (doc.is_discarded() || !doc.is_object()) {
            spdlog::warn("Stored save document does not parse as a JSON object; starting with an empty one");
            doc = nlohmann::json::object();
        }
        JSONSaveFile = std::move(doc);
        JSONSaveFile["SaveTime"] = localDateTimeText();
    }
    // Read before the performer is switched below, which uses this id; without a stored key the id
    // keeps its earlier value.
    if (prefs && prefs->hasKey(keys::kPerformerID)) characterID = prefs->getInt(keys::kPerformerID);

    refreshCharacterDataArray();
    scene.hub.fungsiGantiKarakter(characterID);
    refreshStageDataArray();
    refreshPenontonDataArray();
    updatePenumpangMax();
    arrayAchievementsUnlocked.assign(9, 0);
}

void DatabaseScript::start() {
    GameScene& scene = GameScene::get();
    eng::GameObject* performer = scene.hub.mainChar;
    // Without a performer or its CharacterScript both multipliers keep their earlier values.
    if (auto* cs = performer ? performer->getComponent<CharacterScript>() : nullptr)
        characterBonusMultiplier = characterBonusMultiplierDefault = cs->popularitasDefault;
    updateCharacterStats();
    // Called for its side effect: it stores the fare total that the view shows, so it comes before
    // updateUI.
    getGoldTotalTarif();
    scene.ui.updateUI();
}

}  // namespace game
