#pragma once
// The entries of the shop page of the upgrade panel: one per performer
// (UIContentCharacter) and per stage (UIContentStage). An owned item's button
// switches to it after a yes/no question; an item not owned opens the
// selection popup on its page, where it is bought (or, for a calendar prize,
// told how it is won).
#include <cstddef>
#include <cstdint>

#include "engine/Component.h"
#include "engine/Math.h"

namespace eng {
class Button;
class GameObject;
class Text;
}  // namespace eng

namespace game {

class UIContentSelection : public eng::Component {
public:
    std::int32_t myID = 0;
    eng::Text* txt_name = nullptr;
    eng::Text* txt_des = nullptr;
    eng::Button* btn_upgrade = nullptr;

    UIContentSelection() = default;
    // A copy listens to the language on its own.
    UIContentSelection(const UIContentSelection& o)
        : eng::Component(o), myID(o.myID), txt_name(o.txt_name), txt_des(o.txt_des), btn_upgrade(o.btn_upgrade) {}
    UIContentSelection& operator=(const UIContentSelection&) = delete;

    void refreshContent();
    // Every active performer and stage entry of the scene redraws.
    static void refreshAllActive();

    void awake() override;
    void start() override;
    void onEnable() override;
    void onDestroy() override;
    void load(const nlohmann::json& data, eng::SceneLoader& loader) override;
    void visitRefs(eng::RefVisitor& v) override;

protected:
    virtual bool forCharacter() const = 0;
    // Shows the yes/no question whose yes makes the switch.
    void confirmChange();

private:
    void findWidgets();
    void switchConfirmed();
    // The refusal popup when this entry's switch would put performer 4 on stage 0.
    bool refusedHere();
    // Opens the selection popup on this entry's item.
    void openSelection();
    // The button label over the price (as the scene places it) or alone in the middle.
    void placeLabel(eng::Text* label, bool overPrice);

    // Canvas units at the foot of the button's picture that are its shadow, not its face.
    static constexpr float kButtonLip = 12.0f;
    struct LabelRect {
        eng::Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    };
    LabelRect labelOverPrice_{};
    bool labelRectKept_ = false;
    std::size_t languageListener_ = 0;
    bool started_ = false;
};

class UIContentCharacter : public eng::ComponentT<UIContentCharacter, UIContentSelection> {
public:
    static constexpr const char* kTypeName = "UIContentCharacter";
    void confirmChangeCharacter() { confirmChange(); }

protected:
    bool forCharacter() const override { return true; }
};

class UIContentStage : public eng::ComponentT<UIContentStage, UIContentSelection> {
public:
    static constexpr const char* kTypeName = "UIContentStage";
    void confirmChangeStage() { confirmChange(); }

protected:
    bool forCharacter() const override { return false; }
};

}  // namespace game
