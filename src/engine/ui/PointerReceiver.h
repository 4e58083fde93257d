#pragma once
// Pointer events of the interface. The event system sends them to the nearest
// handler above the topmost graphic under the pointer (see EventSystem.h).
// A handler is any component that also derives from PointerHandler and says
// which events it takes; a press goes to the nearest one that takes presses or
// clicks, a drag to the nearest one that takes drags.
#include <functional>

#include "engine/Component.h"
#include "engine/Math.h"

namespace eng {

struct PointerEvent {
    int pointerId = 0;   // touch finger id; -1 for the mouse
    Vec2 position;       // screen pixels, top-left origin
    Vec2 pressPosition;  // where the press began
    Vec2 delta;          // movement since the last event of this pointer
    bool dragging = false;
};

class PointerHandler {
public:
    enum Caps : int { kPress = 1, kClick = 2, kDrag = 4 };
    virtual ~PointerHandler() = default;
    virtual int pointerCaps() const = 0;
    virtual void onPointerDown(const PointerEvent&) {}
    // Sent to the press handler when the pointer is released, or when a drag of
    // another handler takes the pointer over (then no click follows).
    virtual void onPointerUp(const PointerEvent&) {}
    // Released over the handler that was pressed, without a drag in between.
    virtual void onPointerClick(const PointerEvent&) {}
    virtual void onBeginDrag(const PointerEvent&) {}
    virtual void onDrag(const PointerEvent&) {}
    virtual void onEndDrag(const PointerEvent&) {}
};

// A press-and-release receiver: the game either overrides the hooks (derive
// from PointerReceiverT<Self>) or sets the callbacks.
class PointerReceiver : public Component, public PointerHandler {
public:
    std::function<void(const PointerEvent&)> onDown;
    std::function<void(const PointerEvent&)> onUp;

    int pointerCaps() const override { return kPress; }
    void onPointerDown(const PointerEvent& e) override {
        pointerDown(e);
        if (onDown) onDown(e);
    }
    void onPointerUp(const PointerEvent& e) override {
        pointerUp(e);
        if (onUp) onUp(e);
    }

    // Hooks for derived receivers.
    virtual void pointerDown(const PointerEvent&) {}
    virtual void pointerUp(const PointerEvent&) {}

protected:
    PointerReceiver() = default;
    // A copy keeps the hooks but not the callbacks set at run time.
    PointerReceiver(const PointerReceiver& o) : Component(o), PointerHandler() {}
};

template <class Derived>
class PointerReceiverT : public ComponentT<Derived, PointerReceiver> {};

// The plain receiver that scene data can name.
class PointerArea : public PointerReceiverT<PointerArea> {
public:
    static constexpr const char* kTypeName = "PointerReceiver";
};

}  // namespace eng
