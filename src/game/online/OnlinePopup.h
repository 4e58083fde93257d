#pragma once
// The online corner of the HUD: a popup that shows the name of the player's
// account on the game's server (or that the game plays offline), lets the
// player change it through the name popup, and leads to the news and the
// coupon box.
//
// Scene data: {"type": "OnlinePopup", "txtUsername": "path", "couponBox": "path"}
#include <string>

#include "engine/Component.h"

namespace eng {
class GameObject;
class Text;
}  // namespace eng

namespace game {

class OnlinePopup : public eng::ComponentT<OnlinePopup> {
public:
    static constexpr const char* kTypeName = "OnlinePopup";

    eng::Text* txtUsername = nullptr;
    eng::GameObject* couponBox = nullptr;

    // Opens this popup (the HUD button).
    void showPopupOnline();
    // Opens the name popup to change the display name.
    void showPopupGantiNama();
    // Opens the coupon box.
    void showPopupKupon();
    // Writes the account's name, or why there is none.
    void refreshName();

    void awake() override;
    void onEnable() override;
    void load(const nlohmann::json& data, eng::SceneLoader& loader) override;
    void visitRefs(eng::RefVisitor& v) override;

private:
    void submitName(const std::string& typed);
    bool listening_ = false;
};

}  // namespace game
