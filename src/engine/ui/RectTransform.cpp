/*
 * Turns anchors, pivot and size delta into sizes, rectangles and local positions. Questions about
 * one element climb the tree: size() asks the parent for its size, and so on up. The subtree
 * passes go down instead: layoutIn places an element, works out its rectangle and hands that to
 * its children, so no ancestor is measured twice. No result is cached here, so a changed field
 * shows in the next size() call, but moves the object only once applyLayout or a subtree pass
 * runs.
 */
#include "engine/ui/RectTransform.h"

#include "engine/GameObject.h"
#include "engine/SceneData.h"

namespace eng {

RectTransform* RectTransform::parentRect() const {
    // Only the direct parent counts: a parent without a rect ends the chain even if a grandparent
    // has one.
    GameObject* p = gameObject() ? gameObject()->parent() : nullptr;
    return p ? p->rect() : nullptr;
}

Vec2 RectTransform::sizeIn(Vec2 parentSize) const {
    // The anchors claim a share of the parent and sizeDelta is added on top. Anchors 0 and 1 in a
    // parent 400 wide with sizeDelta -20 give 380; equal anchors leave sizeDelta alone as the
    // size.
    return {(anchorMax.x - anchorMin.x) * parentSize.x + sizeDelta.x,
            (anchorMax.y - anchorMin.y) * parentSize.y + sizeDelta.y};
}

Vec2 RectTransform::size() const {
    RectTransform* p = parentRect();
    // Recurses up to the first object whose parent has no rect; there the parent size is zero, so
    // the size is just sizeDelta.
    return sizeIn(p ? p->size() : Vec2{});
}

Rect RectTransform::rect() const {
    Vec2 s = size();
    return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
}

// The point between the anchors that the pivot picks, inside the parent's rectangle.
Vec2 RectTransform::anchorReferenceIn(const Rect& p) const {
    float ax = anchorMin.x + (anchorMax.x - anchorMin.x) * pivot.x;
    float ay = anchorMin.y + (anchorMax.y - anchorMin.y) * pivot.y;
    // p.x is the parent's left edge measured from its own pivot. For a parent 400 wide with a
    // centred pivot, p.x is -200, and ax = 0.5 lands on 0, the parent's origin.
    return {p.x + ax * p.w, p.y + ay * p.h};
}

Vec2 RectTransform::anchorReference() const {
    RectTransform* p = parentRect();
    return p ? anchorReferenceIn(p->rect()) : Vec2{};
}

void RectTransform::worldCorners(Vec3 out[4]) const {
    Rect r = rect();
    Mat4 m = gameObject()->worldMatrix();
    out[0] = m.transformPoint({r.x, r.y, 0});
    out[1] = m.transformPoint({r.x, r.y + r.h, 0});
    out[2] = m.transformPoint({r.x + r.w, r.y + r.h, 0});
    out[3] = m.transformPoint({r.x + r.w, r.y, 0});
}

void RectTransform::applyLayout() {
    GameObject* o = gameObject();
    if (!o) return;
    Vec2 ref = anchorReference();
    // Written straight into the field: going through setLocalPosition would sync back.
    o->placeLayout(ref.x + anchoredPosition.x, ref.y + anchoredPosition.y);
}

void RectTransform::syncFromLocalPosition() {
    GameObject* o = gameObject();
    if (!o) return;
    Vec2 ref = anchorReference();
    // The exact inverse of applyLayout, so running one after the other leaves the position as it
    // was.
    anchoredPosition = {o->localPosition_.x - ref.x, o->localPosition_.y - ref.y};
}

namespace {
// Children of an object: those with a rect sit in parentRect (when there is one);
// an object without a rect passes "no parent rectangle" on to its own children.
void layoutChildren(GameObject* o, const Rect* parentRect, void (*place)(RectTransform*, const Rect*),
                    bool activeOnly = false) {
    for (auto& ch : o->children()) {
        if (activeOnly && !ch->activeSelf()) continue;
        // The callback lays out the whole branch below r, so the recursion here only passes
        // through objects without a rect.
        if (RectTransform* r = ch->rect()) place(r, parentRect);
        else layoutChildren(ch.get(), nullptr, place, activeOnly);
    }
}
}  // namespace

void RectTransform::layoutIn(const Rect& parent, bool hasParent, bool activeOnly) {
    GameObject* o = gameObject();
    Vec2 ref = hasParent ? anchorReferenceIn(parent) : Vec2{};
    o->placeLayout(ref.x + anchoredPosition.x, ref.y + anchoredPosition.y);
    // Same result as size(), but taken from the rectangle handed down, without a climb through the
    // parents.
    Vec2 s = sizeIn(hasParent ? Vec2{parent.w, parent.h} : Vec2{});
    Rect mine{-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
    // The callback is a plain function pointer and its lambda cannot capture activeOnly, so each
    // variant has the flag written in.
    if (activeOnly)
        layoutChildren(
            o, &mine, [](RectTransform* r, const Rect* p) { r->layoutIn(p ? *p : Rect{}, p != nullptr, true); }, true);
    else layoutChildren(o, &mine, [](RectTransform* r, const Rect* p) { r->layoutIn(p ? *p : Rect{}, p != nullptr); });
}

void RectTransform::layoutSubtree() {
    GameObject* o = gameObject();
    if (!o) return;
    // This element's own position stays as it is; only its rectangle is needed to place what lies
    // below.
    Rect mine = rect();
    layoutChildren(o, &mine, [](RectTransform* r, const Rect* p) { r->layoutIn(p ? *p : Rect{}, p != nullptr); });
}

void RectTransform::layoutActiveSubtree() {
    GameObject* o = gameObject();
    if (!o) return;
    Rect mine = rect();
    layoutChildren(
        o, &mine, [](RectTransform* r, const Rect* p) { r->layoutIn(p ? *p : Rect{}, p != nullptr, true); }, true);
}

Vec2 RectTransform::offsetMin() const {
    return {anchoredPosition.x - sizeDelta.x * pivot.x, anchoredPosition.y - sizeDelta.y * pivot.y};
}

Vec2 RectTransform::offsetMax() const {
    return {anchoredPosition.x + sizeDelta.x * (1 - pivot.x), anchoredPosition.y + sizeDelta.y * (1 - pivot.y)};
}

void RectTransform::stretchToParent(Vec2 insetMin, Vec2 insetMax) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    // Insets of 10 and 30 with a centred pivot give sizeDelta -40 and anchoredPosition 10 - 20 =
    // -10. In a parent 400 wide the element is 360 wide and runs from 10 to 370.
    sizeDelta = {-(insetMin.x + insetMax.x), -(insetMin.y + insetMax.y)};
    // Uses the sizeDelta set just above, so the two lines cannot trade places.
    anchoredPosition = {insetMin.x + sizeDelta.x * pivot.x, insetMin.y + sizeDelta.y * pivot.y};
    applyLayout();
}

void RectTransform::load(const Json& d, SceneLoader&) {
    read(d, "anchorMin", anchorMin);
    read(d, "anchorMax", anchorMax);
    read(d, "pivot", pivot);
    read(d, "sizeDelta", sizeDelta);
    if (d.contains("anchoredPosition")) {
        read(d, "anchoredPosition", anchoredPosition);
    } else if (GameObject* o = gameObject()) {
        // A plain "position" of an interface object means its anchored position.
        anchoredPosition = {o->localPosition().x, o->localPosition().y};
    }
}

}  // namespace eng
