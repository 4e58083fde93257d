#pragma once
// A clickable button. Its click runs the persistent listeners of the scene data
// first, then the listeners added at run time, each in the order added.
// removeAllListeners removes only the run-time ones: the scene's own wiring
// stays, as the game expects when it replaces the action of a shared popup's
// button.
//
// Scene data:
//   {"type": "Button", "interactable": true, "transition": "ColorTintAndScale",
//    "targetGraphic": "Path/To/Image",
//    "onClick": [{"target": "Path/To/Object", "method": "Type.method", "arg": <json>}]}
// "target" defaults to the button's own object; the method runs on the first
// component of the target whose type is Type (see ComponentRegistry::method).
// "GameObject.setActive" with a bool arg switches the target object itself.
#include <functional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/SceneData.h"
#include "engine/ui/PointerReceiver.h"

namespace eng {

class Graphic;

enum class ButtonTransition { None, ColorTint, Scale, ColorTintAndScale };

class Button : public ComponentT<Button>, public PointerHandler {
public:
    static constexpr const char* kTypeName = "Button";

    struct PersistentCall {
        GameObject* target = nullptr;
        std::string method;  // "Type.method"
        Json arg;            // null: none
    };

    bool interactable = true;
    Graphic* targetGraphic = nullptr;  // tinted; defaults to the graphic on this object
    ButtonTransition transition = ButtonTransition::ColorTintAndScale;
    Color normalColor{1, 1, 1, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.7f, 0.7f, 0.7f, 0.6f};
    float pressedScale = 0.93f;  // while held (Scale transitions)
    std::vector<PersistentCall> persistentCalls;

    Button() = default;
    Button(const Button& o);  // a copy keeps the scene's wiring, not the run-time listeners

    // Run-time listeners. The id removes one; ids are never reused by a button.
    int addListener(std::function<void()> fn);
    bool removeListener(int id);
    void removeAllListeners();
    int listenerCount() const { return static_cast<int>(listeners_.size()); }
    void addPersistentListener(GameObject* target, std::string method, Json arg = nullptr);

    // What a click does: when active and interactable, the persistent listeners,
    // then the run-time ones, as they were when the click began.
    void press();
    bool canPress() const { return interactable && isActiveAndEnabled(); }
    bool isHeld() const { return held_; }

    int pointerCaps() const override { return kPress | kClick; }
    void onPointerDown(const PointerEvent& e) override;
    void onPointerUp(const PointerEvent& e) override;
    void onPointerClick(const PointerEvent& e) override;

    void onEnable() override { refreshLook(); }
    void update() override { refreshLook(); }
    void onDisable() override;
    void load(const nlohmann::json& data, SceneLoader& loader) override;
    void visitRefs(RefVisitor& v) override;

private:
    void runPersistent(const PersistentCall& call);
    void release();
    void refreshLook();
    Graphic* tintTarget() const;

    struct Listener {
        int id;
        std::function<void()> fn;
    };
    std::vector<Listener> listeners_;
    int nextId_ = 1;
    bool held_ = false;
    // The graphic found on this object, kept while its components stay the same
    // (the look is refreshed every frame).
    mutable Graphic* ownGraphic_ = nullptr;
    mutable std::uint32_t ownGraphicVersion_ = ~0u;
    Vec3 scaleBefore_{1, 1, 1};
    Vec3 scaleApplied_{1, 1, 1};
    bool scaled_ = false;
};

}  // namespace eng
