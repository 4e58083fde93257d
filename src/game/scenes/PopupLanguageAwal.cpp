/*
 * Maps a button's identifier to an LEManager language number, hands that to the running LEManager
 * if the scene has one and stores it when preferences exist. The opening scene is then asked for
 * and the panel hidden, whatever the identifier was.
 */
#include "game/scenes/PopupLanguageAwal.h"

#include <spdlog/spdlog.h>

#include "engine/GameObject.h"
#include "engine/PrefStore.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "game/localisation/LEManager.h"
#include "game/persistence/StoreKeys.h"
#include "game/scenes/SceneNames.h"

namespace game {

void PopupLanguageAwal::changeLanguage(const std::string& _id) {
    eng::Runtime& rt = eng::Runtime::get();
    int lang = -1;
    if (_id == "indonesia") lang = LEManager::kIndonesian;
    else if (_id == "english") lang = LEManager::kEnglish;
    else spdlog::warn("changeLanguage: unknown language \"{}\"; nothing stored", _id);
    // Still -1 for an unknown identifier, which leaves both the texts and the store untouched.
    if (lang >= 0) {
        if (auto* texts = rt.scene().findObjectOfType<LEManager>()) texts->setLanguage(lang);
        if (rt.hasPrefs()) {
            rt.prefs().setInt(keys::kLanguage, lang);
            // Written at once, so that a story cut short comes back in this language.
            if (!rt.prefs().flush()) spdlog::warn("The language could not be written yet");
        }
    }
    rt.loadScene(scenes::kOpening);
    gameObject()->setActive(false);
}

}  // namespace game
