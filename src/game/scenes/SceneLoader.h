#pragma once
// The loading scene's loader: a load asked for with loadLevel starts in the
// next frame, runs in the background, and loadingProgress follows it every
// frame; the bar's fill shows it. The runtime switches to the scene when it
// is built; a load that fails stays on this scene and says why on it.
#include <memory>
#include <string>

#include "engine/Component.h"

namespace eng {
class GameObject;
class Image;
class SceneLoadOperation;
class Text;
}  // namespace eng

namespace game {

class SceneLoader : public eng::ComponentT<SceneLoader> {
public:
    static constexpr const char* kTypeName = "SceneLoader";

    bool loadScene = false;                                // the background load has been started
    std::string sceneToLoad;                               // the scene to load
    eng::GameObject* popupLoading = nullptr;               // shown when a load is asked for, when set
    float loadingProgress = 0.0f;                          // 0 … 1
    bool startLoading = false;                             // asked for and not started yet
    std::shared_ptr<const eng::SceneLoadOperation> async;  // the running load
    eng::Image* loadingBar = nullptr;                      // its fill follows loadingProgress
    eng::GameObject* caption = nullptr;  // the bar's caption; it and the bar are hidden when the load fails
    eng::Text* errorText = nullptr;      // says why a load failed (its object shown then)

    // Asks for a background load of the scene.
    void loadLevel(const std::string& _scene);
    // Starts the load asked for.
    void LoadNewScene();

    void update() override;
    void load(const nlohmann::json& data, eng::SceneLoader& loader) override;
    void visitRefs(eng::RefVisitor& v) override;
};

}  // namespace game
