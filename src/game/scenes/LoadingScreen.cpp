#include "game/scenes/LoadingScreen.h"

#include "engine/PrefStore.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/SceneLoader.h"
#include "engine/ui/Graphic.h"
#include "game/localisation/LEManager.h"
#include "game/persistence/StoreKeys.h"
#include "game/scenes/SceneLoader.h"
#include "game/scenes/SceneNames.h"

#ifndef LP_VERSION
#define LP_VERSION "dev"
#endif

namespace game {

const char* LoadingScreen::nextScene() {
    eng::PrefStore* prefs = eng::Runtime::currentPrefs();
    return prefs && prefs->hasKey(keys::kOpening) ? scenes::kMain : scenes::kOpening;
}

void LoadingScreen::start() {
    if (versionText) versionText->text = std::string("ver.") + LP_VERSION;
    if (auto* texts = eng::Runtime::get().scene().findObjectOfType<LEManager>())
        texts->setLanguage(LEManager::storedLanguage());
    if (loader) loader->loadLevel(nextScene());
}

void LoadingScreen::load(const nlohmann::json& data, eng::SceneLoader& ld) {
    ld.ref(data, "versionText", versionText);
    ld.ref(data, "loader", loader);
}

void LoadingScreen::visitRefs(eng::RefVisitor& v) {
    v(versionText);
    v(loader);
}

}  // namespace game
