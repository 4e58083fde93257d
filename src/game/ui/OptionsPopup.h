#pragma once
// The options popup: the account the player is signed in with (its name, and
// the cloud load that needs it), kept current while the popup shows; and the
// look of its switches.
//
// Scene data: {"type": "OptionsPopup", "txtUsername": "path", "btnLoadCloud": "path"}
#include "engine/Component.h"

namespace eng {
class GameObject;
class Text;
}  // namespace eng

namespace game {

// A switch of the options shows whether it is on: its "StateOn" or its "StateOff" child.
void showSwitchState(eng::GameObject* button, bool on);

class OptionsPopup : public eng::ComponentT<OptionsPopup> {
public:
    static constexpr const char* kTypeName = "OptionsPopup";

    eng::Text* txtUsername = nullptr;
    eng::GameObject* btnLoadCloud = nullptr;

    // The signed-in account's name, else "Not Logged In"; the cloud load only while signed in.
    void refreshAccount();

    void update() override;
    void load(const nlohmann::json& data, eng::SceneLoader& loader) override;
    void visitRefs(eng::RefVisitor& v) override;

private:
    float sinceRefresh_ = 0;
};

}  // namespace game
