#pragma once
// A HUD tab of the upgrade panel: pressing it shows its page and marks it as
// the active tab; pressing the tab of the page already shown closes the panel.
// The tab of the stage page is labelled with the name of the stage in use.
#include "engine/Component.h"

namespace eng {
class GameObject;
}

namespace game {

class UpgradeTabButton : public eng::ComponentT<UpgradeTabButton> {
public:
    static constexpr const char* kTypeName = "UpgradeTabButton";

    eng::GameObject* page = nullptr;  // a child of the panel's page parent
    float activeLift = 10;            // canvas units the marked tab stands above the others

    void press();  // the button's action

    void awake() override;
    void update() override;  // the marked tab stands up; the stage tab follows the stage
    void load(const nlohmann::json& data, eng::SceneLoader& loader) override;
    void visitRefs(eng::RefVisitor& v) override;

private:
    void nameStage();
    bool followsStage_ = false;  // the tab of the stage page: its label is the stage's name
    int namedStage_ = -1;
    float baseY_ = 0;
    bool lifted_ = false;
};

}  // namespace game
