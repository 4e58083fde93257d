// Choosing and switching the performer.
#include <spdlog/spdlog.h>

#include "engine/GameObject.h"
#include "engine/PrefStore.h"
#include "engine/Runtime.h"
#include "engine/Tween.h"
#include "game/core/DatabaseScript.h"
#include "game/core/GameScene.h"
#include "game/core/MainScript.h"
#include "game/localisation/LEManager.h"
#include "game/persistence/StoreKeys.h"
#include "game/progression/UpgradeGOManager.h"
#include "game/stage/BusScript.h"
#include "game/stage/CharacterScript.h"
#include "game/ui/UIManager.h"

namespace game {

// Shows the performer chosen in the database and hides the rest. Hiding them all first means that
// at most one is left active, whichever was on before. A number without a performer leaves the
// stage empty and mainChar null, so users of mainChar have to check it.
void MainScript::refreshCurrentCharacter() {
    for (eng::GameObject* c : mainCharArray)
        if (c) c->setActive(false);
    DatabaseScript& db = GameScene::get().db;
    db.refreshCharacterDataArray();
    const int id = db.characterID;
    if (id < 0 || id >= static_cast<int>(mainCharArray.size()) || !mainCharArray[id]) {
        spdlog::warn("No performer number {} in the scene", id);
        mainChar = nullptr;
        return;
    }
    mainChar = mainCharArray[id];
    mainChar->setActive(true);
    BusScript* bus = mainBus ? mainBus->getComponent<BusScript>() : nullptr;
    if (bus && bus->posChar) mainChar->setPosition(bus->posChar->position());
}

// With three performers, number 7 keeps the current one and saves nothing; if none is on stage
// yet, it becomes 0.
void MainScript::fungsiGantiKarakter(int _id) {
    const auto exists = [this](int id) {
        return id >= 0 && id < static_cast<int>(mainCharArray.size()) && mainCharArray[id];
    };
    if (!exists(_id)) {
        // A number without a performer (an old or damaged save) must not leave
        // the stage empty: keep the current one, or start with the first.
        const char* what = mainChar ? "keeping the current one" : exists(0) ? "using performer 0" : "none to show";
        spdlog::warn("No performer number {}; {}", _id, what);
        if (mainChar || !exists(0)) return;
        _id = 0;
    }
    // The number must be stored before the refresh, which reads it from there.
    GameScene::get().db.characterID = _id;
    refreshCurrentCharacter();
    auto& rt = eng::Runtime::get();
    if (rt.hasPrefs()) rt.prefs().setInt(keys::kPerformerID, _id);

    // Reads mainChar when it runs, so after two quick switches it dresses the later performer. The
    // reset for a new performer comes before refreshUpgradeVisuals(), so the clothes match the
    // fresh items.
    rt.tweens().delayedCall(gameObject(), 0.1f, [this] {
        GameScene& scene = GameScene::get();
        scene.ui.reloadUpgradeUICharacter();
        scene.ui.updateUI();
        if (isNewChar) {
            isNewChar = false;
            scene.ui.showPopupGeneric(LEManager::text("popupNewChar"), "Manteb!");
            // A newly bought performer starts with fresh items.
            resetToFresh(scene.db.arrayGOUpgChar);
        }
        if (mainChar)
            if (auto* c = mainChar->getComponent<CharacterScript>()) c->refreshUpgradeVisuals();
    });
}

}  // namespace game
