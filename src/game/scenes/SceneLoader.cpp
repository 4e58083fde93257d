#include "game/scenes/SceneLoader.h"

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/SceneLoader.h"
#include "engine/SceneSwitch.h"
#include "engine/ui/Graphic.h"

namespace game {

void SceneLoader::loadLevel(const std::string& _scene) {
    loadingProgress = 0.0f;
    sceneToLoad = _scene;
    startLoading = true;
    if (popupLoading) popupLoading->setActive(true);
}

void SceneLoader::LoadNewScene() { async = eng::Runtime::get().loadSceneAsync(sceneToLoad); }

void SceneLoader::update() {
    if (startLoading && !loadScene) {
        startLoading = false;
        LoadNewScene();
        loadScene = true;
    }
    if (!startLoading && !loadScene) return;
    if (async) loadingProgress = async->progress();
    if (loadingBar) loadingBar->fillAmount = loadingProgress;
}

void SceneLoader::load(const nlohmann::json& data, eng::SceneLoader& loader) {
    loader.ref(data, "popupLoading", popupLoading);
    loader.ref(data, "loadingBar", loadingBar);
}

void SceneLoader::visitRefs(eng::RefVisitor& v) {
    v(popupLoading);
    v(loadingBar);
}

}  // namespace game
