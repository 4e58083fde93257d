#pragma once
// The tutorial's dark background with a hole over what the current card
// points at: four dark panels around the hole and a frame on its edge. The
// hole follows its target on screen every interface pass, whichever canvas
// (or the world) the target belongs to.
#include "engine/Component.h"
#include "engine/Math.h"

namespace eng {
class GameObject;
class RectTransform;
}  // namespace eng

namespace game {

// On a card: what the hole shows while the card is up.
class TutorialFocus : public eng::ComponentT<TutorialFocus> {
public:
    static constexpr const char* kTypeName = "TutorialFocus";

    eng::GameObject* target = nullptr;
    float padding = 10;             // canvas units around an interface target
    eng::Vec3 worldOffset{};        // a world target: the point looked at, from the object
    eng::Vec2 worldSize{160, 160};  // a world target: the hole's size in canvas units

    void load(const nlohmann::json& data, eng::SceneLoader& loader) override;
    void visitRefs(eng::RefVisitor& v) override { v(target); }
};

// On the dark background, with the children "Top", "Bottom", "Left", "Right" and "Frame".
class TutorialHole : public eng::ComponentT<TutorialHole> {
public:
    static constexpr const char* kTypeName = "TutorialHole";

    // The hole of this card's focus; a card without one leaves the whole background dark.
    void focusOn(const eng::GameObject* card);
    // The hole in the background's own units from its lower-left corner (empty: no hole).
    struct Area {
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        bool empty() const { return x1 <= x0 || y1 <= y0; }
    };
    Area area() const { return area_; }
    const TutorialFocus* focus() const { return focus_; }

    void awake() override;
    void onEnable() override { place(); }
    void onGUI() override { place(); }
    void visitRefs(eng::RefVisitor& v) override;

private:
    void place();
    Area measure() const;
    eng::RectTransform* panel(eng::GameObject* o) const;

    TutorialFocus* focus_ = nullptr;
    eng::GameObject* top_ = nullptr;
    eng::GameObject* bottom_ = nullptr;
    eng::GameObject* left_ = nullptr;
    eng::GameObject* right_ = nullptr;
    eng::GameObject* frame_ = nullptr;
    Area area_;
};

}  // namespace game
