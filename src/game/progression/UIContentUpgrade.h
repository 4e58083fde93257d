#pragma once
// One entry of the upgrade panel's lists: shows an upgrade item (name, level,
// description, price) and buys one step of it with its button.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/Component.h"

namespace eng {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace eng

namespace game {

class UpgradeGOManager;

class UIContentUpgrade : public eng::ComponentT<UIContentUpgrade> {
public:
    static constexpr const char* kTypeName = "UIContentUpgrade";

    eng::GameObject* sourceGO = nullptr;         // the item template; set by whoever makes the entry
    UpgradeGOManager* sourceGOScript = nullptr;  // its item, taken on the first frame (or bind())
    std::int32_t upgradeTab = 0;
    eng::Text* txt_name = nullptr;
    eng::Text* txt_des = nullptr;
    eng::Text* txt_level = nullptr;
    eng::Text* txt_price = nullptr;
    eng::Text* txt_labelBtn = nullptr;
    eng::Image* icon = nullptr;
    eng::GameObject* icon_new = nullptr;
    eng::GameObject* icon_baru = nullptr;
    eng::Button* btn_upgrade = nullptr;

    // Takes the item of sourceGO (what the first frame does first); callers that
    // buy without a frame (the balance run) may call it themselves.
    void bind();
    void updateMyUI();
    // Buys one step of the item with every effect (bought() tells whether it paid).
    void fungsiUpgrade();
    void cekMyAchievements();
    bool bought() const { return lastPaid_; }  // whether the last fungsiUpgrade paid

    void awake() override;
    void start() override;
    void load(const nlohmann::json& data, eng::SceneLoader& loader) override;
    void visitRefs(eng::RefVisitor& v) override;

private:
    void findWidgets();
    void announce(const std::string& popupText);
    void setBuyIcon(int id);
    bool lastPaid_ = false;
    bool bound_ = false;
};

// Reports one achievement to the game service once its slot is newly set.
void unlockAchievementSlot(std::size_t slot, const char* achievementId);

}  // namespace game
