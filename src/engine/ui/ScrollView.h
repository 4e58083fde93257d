#pragma once
// A free-scrolling list: the content object moves inside the viewport (this
// object; give it a RectMask2D) with the finger, glides on after a flick and
// stays within its ends. VerticalLayout stacks list entries from the top and
// sizes the content to them.
//
// Scene data: {"type": "ScrollView", "content": "path" (default: child "Content"),
//              "vertical": true, "horizontal": false, "deceleration": 0.135}
//              "wheelStep": 60 (canvas units per notch of the mouse wheel, over the viewport)
//             {"type": "VerticalLayout", "spacing": 8, "padding": [top, bottom], "fitContent": true}
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/ui/PointerReceiver.h"

namespace eng {

class ScrollView : public ComponentT<ScrollView>, public PointerHandler {
public:
    static constexpr const char* kTypeName = "ScrollView";

    GameObject* content = nullptr;
    bool vertical = true;
    bool horizontal = false;
    float deceleration = 0.135f;  // share of the speed left after one second
    float wheelStep = 60;         // canvas units per notch of the mouse wheel

    // Scrolled distance from the start (top or left), canvas units, and its range.
    Vec2 scroll() const { return scroll_; }
    Vec2 maxScroll() const;
    void setScroll(Vec2 s);
    // 0 at the start, 1 at the end (vertical).
    float verticalNormalized() const;

    int pointerCaps() const override { return kDrag; }
    void onBeginDrag(const PointerEvent& e) override;
    void onDrag(const PointerEvent& e) override;
    void onEndDrag(const PointerEvent& e) override;

    void awake() override;
    void update() override;
    void load(const nlohmann::json& data, SceneLoader& loader) override;
    void visitRefs(RefVisitor& v) override { v(content); }

private:
    void place();
    bool underMouse() const;  // the pointer is over the viewport on screen
    Vec2 scroll_{};
    Vec2 velocity_{};
    bool dragging_ = false;
    long long lastDragFrame_ = 0;
};

class VerticalLayout : public ComponentT<VerticalLayout> {
public:
    static constexpr const char* kTypeName = "VerticalLayout";

    float spacing = 0;
    float paddingTop = 0, paddingBottom = 0;
    bool fitContent = true;  // the content's height follows its entries

    void arrange();  // also runs every frame before the interface pass
    void awake() override { arrange(); }
    void update() override { arrange(); }
    void load(const nlohmann::json& data, SceneLoader& loader) override;
};

}  // namespace eng
