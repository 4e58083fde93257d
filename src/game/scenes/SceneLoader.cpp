/*
 * Carries a scene load from request to result through two flags. loadLevel only records the
 * request; the next update starts it through LoadNewScene and from then on copies the operation's
 * progress to the bar. A failed operation swaps the bar and its caption for a message.
 */
#include "game/scenes/SceneLoader.h"

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/SceneLoader.h"
#include "engine/SceneSwitch.h"
#include "engine/ui/Graphic.h"
#include "game/localisation/LEManager.h"

namespace game {

void SceneLoader::loadLevel(const std::string& _scene) {
    loadingProgress = 0.0f;
    sceneToLoad = _scene;
    startLoading = true;
    if (popupLoading) popupLoading->setActive(true);
}

void SceneLoader::LoadNewScene() { async = eng::Runtime::get().loadSceneAsync(sceneToLoad); }

void SceneLoader::update() {
    // startLoading passes the request on to loadScene, so later frames skip this block and only
    // follow the load.
    if (startLoading && !loadScene) {
        startLoading = false;
        LoadNewScene();
        loadScene = true;
    }
    if (!startLoading && !loadScene) return;
    if (async) loadingProgress = async->progress();
    if (loadingBar) loadingBar->fillAmount = loadingProgress;
    // Once shown, the error text's own active state keeps this block from running again in later
    // frames.
    if (async && async->failed() && errorText && !errorText->gameObject()->activeSelf()) {
        // The bar and its caption make way for the message: nothing is loading any more.
        if (caption) caption->setActive(false);
        if (loadingBar && loadingBar->gameObject()->parent()) loadingBar->gameObject()->parent()->setActive(false);
        errorText->text = LEManager::text("openingLoadFailed") + "\n" + async->error();
        errorText->gameObject()->setActive(true);
    }
}

void SceneLoader::load(const nlohmann::json& data, eng::SceneLoader& loader) {
    loader.ref(data, "popupLoading", popupLoading);
    loader.ref(data, "loadingBar", loadingBar);
    loader.ref(data, "caption", caption);
    loader.ref(data, "errorText", errorText);
}

void SceneLoader::visitRefs(eng::RefVisitor& v) {
    v(popupLoading);
    v(loadingBar);
    v(caption);
    v(errorText);
}

}  // namespace game
