/*
 * Moves a content object inside a viewport and stacks entries in a column. Drags, the wheel and
 * the glide after a flick all end in setScroll, which clamps the distance to maxScroll and has
 * place() write it into the content's RectTransform. update() repeats this every frame, so a
 * content whose size changed is brought back within range. VerticalLayout works on its own object:
 * it positions the active children, sets the height from their sum and then lays out the subtree.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/SceneLoader.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiQuery.h"

namespace eng {

Vec2 ScrollView::maxScroll() const {
    RectTransform* view = gameObject()->rect();
    RectTransform* c = content ? content->rect() : nullptr;
    if (!view || !c) return {};
    Vec2 vs = view->size(), cs = c->size();
    // A content 1000 high in a viewport 400 high can scroll 600. Content smaller than the viewport
    // gives 0, never a negative range, which the clamp in setScroll depends on.
    return {horizontal ? std::max(0.0f, cs.x - vs.x) : 0.0f, vertical ? std::max(0.0f, cs.y - vs.y) : 0.0f};
}

void ScrollView::setScroll(Vec2 s) {
    Vec2 m = maxScroll();
    scroll_ = {std::clamp(s.x, 0.0f, m.x), std::clamp(s.y, 0.0f, m.y)};
    place();
}

float ScrollView::verticalNormalized() const {
    float m = maxScroll().y;
    // With nothing to scroll the range is 0, and the test avoids dividing by it.
    return m > 0 ? scroll_.y / m : 0.0f;
}

// The content hangs from the viewport's top-left corner; scrolling lifts it up / moves it left.
void ScrollView::place() {
    RectTransform* view = gameObject()->rect();
    RectTransform* c = content ? content->rect() : nullptr;
    if (!view || !c) return;
    c->anchorMin.y = c->anchorMax.y = 1;
    // With y up and the pivot on the top edge, an anchored y of 0 shows the start and a positive
    // one lifts the content.
    c->pivot.y = 1;
    if (horizontal) {
        c->anchorMin.x = c->anchorMax.x = 0;
        c->pivot.x = 0;
    }
    c->anchoredPosition = {horizontal ? -scroll_.x : c->anchoredPosition.x, scroll_.y};
    c->applyLayout();
    // Changing the pivot shifts the origin the children are placed from, so they are laid out
    // again too.
    c->layoutSubtree();
}

void ScrollView::onBeginDrag(const PointerEvent&) {
    dragging_ = true;
    velocity_ = {};
}

void ScrollView::onDrag(const PointerEvent& e) {
    RectTransform* view = gameObject()->rect();
    if (!view) return;
    Vec2 q[4];
    ui::screenQuad(*view, q);
    Vec2 size = view->size();
    // Screen pixels per canvas unit, from the viewport's left edge: 800 pixels for 400 units gives
    // 2, so a drag of 10 pixels scrolls 5 units.
    float ppu = size.y > 0 ? std::hypot(q[1].x - q[0].x, q[1].y - q[0].y) / size.y : 1.0f;
    if (ppu <= 0) return;
    // The content follows the finger: up the screen (y falling) lifts it, left moves it left.
    Vec2 d{-e.delta.x / ppu, -e.delta.y / ppu};
    setScroll(scroll_ + d);
    float dt = Runtime::get().time().deltaTime;
    // Averages the old velocity with this event's speed to smooth out jitter. From rest, 10 units
    // in 0.02 s is 500 per second and gives 250; the same again gives 375. A zero dt is skipped,
    // as it would divide by zero.
    if (dt > 0) velocity_ = velocity_ * 0.5f + d * (0.5f / dt);
    lastDragFrame_ = Runtime::get().time().frameCount;
}

void ScrollView::onEndDrag(const PointerEvent&) {
    dragging_ = false;
    // A finger that stopped before letting go does not flick.
    if (Runtime::get().time().frameCount - lastDragFrame_ > 2) velocity_ = {};
}

void ScrollView::awake() {
    if (!content) content = gameObject()->find("Content");
    place();
}

void ScrollView::update() {
    // The mouse wheel over the viewport scrolls by whole steps and stops a glide.
    const Vec2 wheel = Runtime::get().input().mouseScroll();
    if ((wheel.x != 0 || wheel.y != 0) && underMouse()) {
        velocity_ = {};
        // Only wheel.y moves the list, sideways when vertical is off. With the default step,
        // wheel.y = -1 adds 60, towards the end.
        setScroll(scroll_ + Vec2{vertical ? 0.0f : -wheel.y * wheelStep, vertical ? -wheel.y * wheelStep : 0.0f});
    }
    if (!dragging_ && (velocity_.x != 0 || velocity_.y != 0)) {
        float dt = Runtime::get().time().deltaTime;
        setScroll(scroll_ + velocity_ * dt);
        // The power of dt makes the decay independent of the frame rate: two steps of half a
        // second multiply to the same factor as one full second.
        velocity_ = velocity_ * std::pow(deceleration, dt);
        // The decay alone would only approach zero, so a glide slower than one unit per second is
        // ended here.
        if (std::hypot(velocity_.x, velocity_.y) < 1.0f) velocity_ = {};
    }
    setScroll(scroll_);  // the content may have grown or shrunk
}

bool ScrollView::underMouse() const {
    RectTransform* view = gameObject()->rect();
    Vec2 q[4];
    if (!view || !ui::screenQuad(*view, q)) return false;
    const Vec2 m = Runtime::get().input().mousePosition();
    float x0 = q[0].x, x1 = q[0].x, y0 = q[0].y, y1 = q[0].y;
    // Tests the box around the projected corners, so a rotated viewport also reacts in the corners
    // of that box.
    for (const Vec2& p : q) {
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    return m.x >= x0 && m.x <= x1 && m.y >= y0 && m.y <= y1;
}

void ScrollView::load(const Json& d, SceneLoader& loader) {
    loader.ref(d, "content", content);
    read(d, "vertical", vertical);
    read(d, "horizontal", horizontal);
    read(d, "deceleration", deceleration);
    read(d, "wheelStep", wheelStep);
}

void VerticalLayout::arrange() {
    GameObject* o = gameObject();
    // y is the distance from the top edge down to where the next entry starts.
    float y = paddingTop;
    bool any = false;
    for (auto& ch : o->children()) {
        RectTransform* r = ch->rect();
        if (!r || !ch->activeSelf()) continue;
        float h = r->size().y;
        r->anchorMin.y = r->anchorMax.y = 1;
        // Puts the entry's top edge at y whatever its pivot: y = 10, height 40 and a centred pivot
        // give -(10 + 20) = -30.
        r->anchoredPosition.y = -(y + (1 - r->pivot.y) * h);
        y += h + spacing;
        any = true;
    }
    // Takes back the gap added after the last entry; without any entry there is none to take back.
    if (any) y -= spacing;
    y += paddingBottom;
    RectTransform* mine = o->rect();
    // Only with equal vertical anchors is sizeDelta.y the height itself; with stretched ones it
    // would be added to a share of the parent.
    if (fitContent && mine && mine->anchorMin.y == mine->anchorMax.y) mine->sizeDelta.y = y;
    // Comes last because the entries are placed against the height just set.
    if (mine) mine->layoutSubtree();
}

void VerticalLayout::load(const Json& d, SceneLoader&) {
    read(d, "spacing", spacing);
    read(d, "fitContent", fitContent);
    // Anything but an array of exactly two elements leaves both paddings as they were.
    if (auto it = d.find("padding"); it != d.end() && it->is_array() && it->size() == 2) {
        paddingTop = (*it)[0].get<float>();
        paddingBottom = (*it)[1].get<float>();
    }
}

}  // namespace eng
