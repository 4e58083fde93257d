#pragma once
// The opening story: panels shown one at a time, each with its caption card,
// its group of figures in the world and its camera view. "next" goes on and,
// on the last panel, enters the game; "skip" enters it at once.
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace eng {
class GameObject;
}

namespace game {

class MainScriptOpening;

class OpeningStory : public eng::ComponentT<OpeningStory> {
public:
    static constexpr const char* kTypeName = "OpeningStory";

    std::vector<eng::GameObject*> panels;  // caption cards, in story order
    std::vector<eng::GameObject*> sets;    // the world of each panel (same order)
    std::vector<eng::GameObject*> dots;    // the "on" mark of each panel's dot
    eng::GameObject* camera = nullptr;
    std::vector<eng::Vec3> cameraPositions, cameraEulers;  // per panel
    eng::GameObject* nextCaption = nullptr;                // the button's text on every panel but the last
    eng::GameObject* lastCaption = nullptr;                // its text on the last
    MainScriptOpening* opening = nullptr;

    int current() const { return current_; }
    // Shows panel i (kept inside the story).
    void show(int i);
    // The next panel; after the last one, the game.
    void next();
    // Straight to the game.
    void skip();

    void awake() override;
    void start() override;
    void onDestroy() override;
    void load(const nlohmann::json& data, eng::SceneLoader& loader) override;
    void visitRefs(eng::RefVisitor& v) override;

private:
    int current_ = -1;
};

}  // namespace game
