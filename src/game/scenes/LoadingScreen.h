#pragma once
// The loading scene's first frame: the version under the title, the stored
// language, and the next scene: the game when the opening has been passed,
// else the opening (which asks for the language first when none is chosen).
#include "engine/Component.h"

namespace eng {
class Text;
}

namespace game {

class SceneLoader;

class LoadingScreen : public eng::ComponentT<LoadingScreen> {
public:
    static constexpr const char* kTypeName = "LoadingScreen";

    eng::Text* versionText = nullptr;  // shows "ver." and the build's version
    SceneLoader* loader = nullptr;

    // The scene a start goes to from here, by what the store holds.
    static const char* nextScene();

    void start() override;
    void load(const nlohmann::json& data, eng::SceneLoader& loader) override;
    void visitRefs(eng::RefVisitor& v) override;
};

}  // namespace game
