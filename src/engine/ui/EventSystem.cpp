/*
 * Turns each frame's touches or mouse state into down, move and up steps and passes them to
 * handlers found by hit test. The handlers are picked at the press and kept per pointer id in
 * pointers_, so later moves and the release reach them wherever the pointer has gone. Handlers run
 * in the middle of these steps and may end pointers or destroy components, which is why references
 * go through HandlerRef::get and map entries are looked up again after a call. The focused input
 * field is held the same way.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/SceneData.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/UiQuery.h"

namespace eng {

namespace {
constexpr int kMouseId = -1;
}

// comp may dangle, so it is only compared by address with the owner's current components; it is
// dereferenced once it has been found there.
PointerHandler* EventSystem::HandlerRef::get() const {
    auto o = owner.lock();
    if (!o || o->isDestroyed() || !comp) return nullptr;
    auto& cs = o->components();
    bool attached = std::any_of(cs.begin(), cs.end(), [this](auto& c) { return c.get() == comp; });
    if (!attached || !comp->isActiveAndEnabled()) return nullptr;
    return handler;
}

EventSystem* EventSystem::current() {
    if (!Runtime::exists()) return nullptr;
    auto* es = Runtime::get().scene().findObjectOfType<EventSystem>();
    return es && es->isActiveAndEnabled() ? es : nullptr;
}

// The caps match when one bit overlaps: kPress | kClick is 3, so a handler with kDrag (4) is
// passed over and the walk goes on to the parent. Only the topmost graphic's ancestors are
// searched; a handler under another graphic at that point is not reached.
EventSystem::HandlerRef EventSystem::handlerAt(Vec2 screen, int caps) {
    HandlerRef ref;
    Graphic* top = ui::raycastTop(screen);
    if (!top) return ref;
    for (GameObject* o = top->gameObject(); o; o = o->parent()) {
        for (auto& c : o->components()) {
            auto* h = dynamic_cast<PointerHandler*>(c.get());
            if (h && (h->pointerCaps() & caps) && c->isActiveAndEnabled()) {
                ref.comp = c.get();
                ref.handler = h;
                ref.owner = o->weak();
                return ref;
            }
        }
    }
    return ref;
}

PointerEvent EventSystem::event(int id, const Pointer& p, Vec2 pos) {
    PointerEvent e;
    e.pointerId = id;
    e.position = pos;
    e.pressPosition = p.pressPos;
    e.delta = pos - p.lastPos;
    e.dragging = p.dragging;
    return e;
}

InputField* EventSystem::focused() const { return focus_.get() ? static_cast<InputField*>(focus_.comp) : nullptr; }

void EventSystem::setFocus(InputField* field) {
    InputField* old = focused();
    if (old == field) return;
    // Emptied before old->deactivate(), so the clearFocus call made from there finds nothing to
    // clear and onEndEdit sees no focused field.
    focus_ = {};
    if (old) old->deactivate();
    if (field) {
        focus_.comp = field;
        focus_.handler = field;
        focus_.owner = field->gameObject()->weak();
    }
}

void EventSystem::clearFocus(InputField* field) {
    // Compares the raw pointer because a field being disabled no longer passes get().
    if (focus_.comp == field) focus_ = {};
}

void EventSystem::pointerDown(int id, Vec2 pos) {
    // A second press with an id still in use first cancels the old one, so its handler gets its
    // release but no click.
    if (pointers_.count(id)) pointerUp(id, pos, true);
    Pointer p;
    p.pressPos = p.lastPos = pos;
    // The two lookups are separate so that, for example, an input field inside a pager gets the
    // press while the pager gets the drag.
    p.press = handlerAt(pos, PointerHandler::kPress | PointerHandler::kClick);
    p.drag = handlerAt(pos, PointerHandler::kDrag);
    pointers_[id] = p;
    if (InputField* f = focused(); f && p.press.comp != f) f->deactivate();
    if (PointerHandler* h = p.press.get(); h && (h->pointerCaps() & PointerHandler::kPress))
        h->onPointerDown(event(id, p, pos));
}

void EventSystem::pointerMove(int id, Vec2 pos) {
    auto it = pointers_.find(id);
    if (it == pointers_.end()) return;
    Pointer& p = it->second;
    if (pos == p.lastPos) return;
    // Built before lastPos moves on, since delta is pos minus lastPos: from (100, 50) to (112, 50)
    // gives (12, 0).
    PointerEvent e = event(id, p, pos);
    p.lastPos = pos;
    if (!p.dragging && p.drag) {
        Vec2 d = pos - p.pressPos;
        // Measured from the press point, not the last one: with a threshold of 10, a press at
        // (100, 100) becomes a drag at (106, 108).
        if (std::hypot(d.x, d.y) >= dragThreshold) {
            p.dragging = true;
            e.dragging = true;
            // Copies, because onBeginDrag may erase this pointer and leave p dangling.
            HandlerRef drag = p.drag;
            HandlerRef press = p.press;
            if (!(press == drag)) {
                p.press = {};
                p.eligibleForClick = false;
            }
            if (PointerHandler* h = drag.get()) h->onBeginDrag(e);
            if (!(press == drag))
                if (PointerHandler* h = press.get()) h->onPointerUp(e);
        }
    }
    // Handlers may have ended this pointer: look it up again.
    it = pointers_.find(id);
    if (it == pointers_.end()) return;
    if (it->second.dragging)
        if (PointerHandler* h = it->second.drag.get()) h->onDrag(e);
}

void EventSystem::pointerUp(int id, Vec2 pos, bool canceled) {
    // Delivers the last stretch of movement first; it can still start a drag, which may cost the
    // press its click.
    pointerMove(id, pos);
    auto it = pointers_.find(id);
    if (it == pointers_.end()) return;
    Pointer p = it->second;
    // Erased before the callbacks, so a handler that calls back into the event system finds this
    // pointer already ended. The local copy p serves the rest.
    pointers_.erase(it);
    PointerEvent e = event(id, p, pos);
    if (PointerHandler* h = p.press.get()) {
        h->onPointerUp(e);
        if (!canceled && p.eligibleForClick && (h->pointerCaps() & PointerHandler::kClick)) {
            // Hit-tested again after onPointerUp, which may have changed the interface.
            HandlerRef over = handlerAt(pos, PointerHandler::kClick);
            if (over == p.press)
                if (PointerHandler* still = p.press.get()) still->onPointerClick(e);
        }
    }
    if (p.dragging)
        if (PointerHandler* h = p.drag.get()) h->onEndDrag(e);
}

void EventSystem::releaseAll() {
    // Ids are copied because pointerUp erases from the map being walked.
    std::vector<int> ids;
    for (auto& [id, p] : pointers_) ids.push_back(id);
    for (int id : ids) {
        auto it = pointers_.find(id);
        if (it != pointers_.end()) pointerUp(id, it->second.lastPos, true);
    }
}

void EventSystem::onDisable() { releaseAll(); }

void EventSystem::update() {
    const Input& in = Runtime::get().input();
    if (in.touchCount() > 0) {
        // Copy: a handler may feed the input (scripted taps) while we read it.
        std::vector<Touch> touches = in.touches();
        for (const Touch& t : touches) {
            switch (t.phase) {
                case TouchPhase::Began: pointerDown(t.fingerId, t.position); break;
                case TouchPhase::Moved:
                case TouchPhase::Stationary: pointerMove(t.fingerId, t.position); break;
                case TouchPhase::Ended:
                    // A touch first seen as Ended still needs a press, or pointerUp would find
                    // nothing to release.
                    if (!isTracking(t.fingerId)) pointerDown(t.fingerId, t.position);
                    pointerUp(t.fingerId, t.position);
                    break;
                case TouchPhase::Canceled: pointerUp(t.fingerId, t.position, true); break;
            }
        }
        // Fingers we follow that the input no longer reports were lost.
        std::vector<int> lost;
        for (auto& [id, p] : pointers_) {
            if (id == kMouseId) continue;
            bool present =
                std::any_of(touches.begin(), touches.end(), [id = id](const Touch& t) { return t.fingerId == id; });
            if (!present) lost.push_back(id);
        }
        for (int id : lost) pointerUp(id, pointers_[id].lastPos, true);
        return;
    }
    // No touches this frame: touch pointers still followed were lost.
    std::vector<int> lost;
    for (auto& [id, p] : pointers_)
        if (id != kMouseId) lost.push_back(id);
    for (int id : lost) pointerUp(id, pointers_[id].lastPos, true);

    Vec2 pos = in.mousePosition();
    if (in.mouseButtonDown()) pointerDown(kMouseId, pos);
    else if (isTracking(kMouseId)) pointerMove(kMouseId, pos);
    // Not an else branch: a button pressed and released within one frame gets both steps.
    if (in.mouseButtonUp() && isTracking(kMouseId)) pointerUp(kMouseId, pos);
}

void EventSystem::load(const Json& d, SceneLoader&) { read(d, "dragThreshold", dragThreshold); }

}  // namespace eng
