// The language switch of the options: sets and stores the language, then
// refreshes every text the code has already filled in.
#include <vector>

#include <spdlog/spdlog.h>

#include "engine/GameObject.h"
#include "engine/PrefStore.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "game/core/DatabaseScript.h"
#include "game/core/GameScene.h"
#include "game/core/MainScript.h"
#include "game/events/MissionManager.h"
#include "game/localisation/LEManager.h"
#include "game/localisation/LocalizeComponents.h"
#include "game/persistence/StoreKeys.h"
#include "game/progression/UpgradeGOManager.h"
#include "game/ui/UIManager.h"

namespace game {

namespace {

// Components of a type whose object is active and that are enabled, in scene order.
template <class T>
std::vector<T*> enabledInScene() {
    std::vector<T*> found;
    for (eng::GameObject* root : eng::Runtime::get().scene().roots()) root->getComponentsInChildren<T>(found, false);
    std::vector<T*> out;
    for (T* c : found)
        if (c->enabled()) out.push_back(c);
    return out;
}

}  // namespace

void UIManager::changeLanguage(const std::string& _id) {
    GameScene& scene = GameScene::get();
    // An unknown identifier changes nothing, but everything below still refreshes.
    int lang = -1;
    if (_id == "indonesia") lang = LEManager::kIndonesian;
    else if (_id == "english") lang = LEManager::kEnglish;
    else spdlog::warn("changeLanguage: unknown language \"{}\"", _id);
    if (lang >= 0) {
        // The store itself is written by the once-a-second save.
        if (eng::PrefStore* prefs = eng::Runtime::currentPrefs()) prefs->setInt(keys::kLanguage, lang);
        scene.texts.setLanguage(lang);
    }

    for (const auto* list : {&scene.db.arrayGOUpgChar, &scene.db.arrayGOUpgStage, &scene.db.arrayGOUpgRoute})
        for (UpgradeGOManager* u : *list)
            if (u) u->updateLocalized();

    for (LocalizeTexture* t : enabledInScene<LocalizeTexture>()) t->refresh();
    for (LocalizeGOChild* c : enabledInScene<LocalizeGOChild>()) c->refresh();

    scene.missions.updateLocalized();
    hideUpgradeUI();
    scene.missions.refreshContentUI();

    scene.hub.updateArrayKomentarPenonton();
    updateUI();
}

}  // namespace game
