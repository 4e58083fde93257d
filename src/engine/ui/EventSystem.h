#pragma once
// Turns the frame's touches and mouse into interface events (PointerReceiver.h).
//
// A press (touch began, mouse button down) hits the topmost hit-test graphic
// under the point (eng::ui::raycastAll); from that graphic's object up, the
// nearest enabled handler that takes presses or clicks gets onPointerDown, the
// nearest one that takes drags is kept for a drag. Moving further than
// dragThreshold pixels starts the drag; if the drag handler is not the press
// handler, the press handler gets onPointerUp at once and loses its click.
// On release the press handler gets onPointerUp, and onPointerClick when the
// release point leads to the same handler.
//
// One physical press is reported by the SDL back end both as touch finger 0
// and as the mouse. The event system therefore reads touches whenever there
// are any (or a touch press is still being followed) and the mouse only in
// frames without touches, so a click never counts twice. A touch that begins
// and ends within one frame is a press and a release at its end point.
//
// A press anywhere but on the focused input field ends its edit.
#include <map>
#include <memory>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/ui/PointerReceiver.h"

namespace eng {

class InputField;

class EventSystem : public ComponentT<EventSystem> {
public:
    static constexpr const char* kTypeName = "EventSystem";

    float dragThreshold = 10.0f;  // pixels

    EventSystem() = default;
    EventSystem(const EventSystem& o) : ComponentT<EventSystem>(o), dragThreshold(o.dragThreshold) {}

    // The enabled event system of the running scene, or nullptr.
    static EventSystem* current();

    void update() override;
    void onDisable() override;
    void load(const nlohmann::json& data, SceneLoader& loader) override;

    // Pointer events by hand (scripts, tests); update() calls these.
    void pointerDown(int pointerId, Vec2 screen);
    void pointerMove(int pointerId, Vec2 screen);
    void pointerUp(int pointerId, Vec2 screen, bool canceled = false);
    bool isTracking(int pointerId) const { return pointers_.count(pointerId) != 0; }

    InputField* focused() const;
    void setFocus(InputField* field);
    void clearFocus(InputField* field);

private:
    // A handler held across frames: the component may be destroyed meanwhile.
    struct HandlerRef {
        Component* comp = nullptr;
        PointerHandler* handler = nullptr;
        std::weak_ptr<GameObject> owner;
        PointerHandler* get() const;
        explicit operator bool() const { return get() != nullptr; }
        bool operator==(const HandlerRef& o) const { return comp == o.comp; }
    };
    struct Pointer {
        HandlerRef press;
        HandlerRef drag;
        Vec2 pressPos;
        Vec2 lastPos;
        bool dragging = false;
        bool eligibleForClick = true;
    };
    static HandlerRef handlerAt(Vec2 screen, int caps);
    static PointerEvent event(int id, const Pointer& p, Vec2 pos);
    void releaseAll();

    std::map<int, Pointer> pointers_;
    HandlerRef focus_;
};

}  // namespace eng
