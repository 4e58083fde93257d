#pragma once
// Layout of an interface element inside its parent's rectangle, in canvas
// units (1 unit = 1 pixel of the 1280x720 reference screen), y up. The
// anchored position and size delta are the truth; the object's local position
// follows them, and moving the object (a tween) moves the anchored position.
#include "engine/Component.h"
#include "engine/Math.h"

namespace eng {

struct Rect {
    float x = 0, y = 0, w = 0, h = 0;  // lower-left corner and size
    bool contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
};

class RectTransform : public ComponentT<RectTransform> {
public:
    static constexpr const char* kTypeName = "RectTransform";

    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{};
    Vec2 sizeDelta{100, 100};

    // The element's rectangle in its own local space (the pivot is the origin).
    Rect rect() const;
    Vec2 size() const;
    // The four corners in world space: lower-left, upper-left, upper-right, lower-right.
    void worldCorners(Vec3 out[4]) const;
    // Recomputes the local position from the anchors (after a parent resize).
    void applyLayout();
    // The object was moved: the anchored position follows its local position.
    void syncFromLocalPosition();
    // Lays out every RectTransform below this one (inactive ones too), parents first.
    void layoutSubtree();
    // The same for the active ones only (the canvas's pass every frame); an object that
    // becomes active lays itself out then.
    void layoutActiveSubtree();
    void onEnable() override { applyLayout(); }
    // Offsets of the rectangle's lower-left and upper-right edges from their anchors.
    Vec2 offsetMin() const;
    Vec2 offsetMax() const;
    // Anchors at both corners of the parent, edges inset by the given offsets.
    void stretchToParent(Vec2 insetMin = {}, Vec2 insetMax = {});
    // The parent's RectTransform, when the parent has one.
    RectTransform* parentRect() const;

    void load(const nlohmann::json& data, SceneLoader& loader) override;

private:
    Vec2 anchorReference() const;  // the anchors' point in the parent's local space
    Vec2 anchorReferenceIn(const Rect& parent) const;
    Vec2 sizeIn(Vec2 parentSize) const;
    void layoutIn(const Rect& parent, bool hasParent, bool activeOnly = false);
};

}  // namespace eng
