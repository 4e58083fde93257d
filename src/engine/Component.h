#pragma once
// Base of every behaviour attached to a scene object.
//
// Lifecycle, in the order the runtime calls it (see Scene.h for the frame):
//   awake      once, when the object is first active in the hierarchy
//   onEnable   each time the component becomes active and enabled
//   start      once, before the component's first update
//   update     every frame; fixedUpdate every fixed step; onGUI in the interface pass
//   onDisable  each time it stops being active and enabled
//   onApplicationQuit   when the application quits (not on a kill)
//   onDestroy  once, when the component or its object is destroyed
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

#include <nlohmann/json_fwd.hpp>

namespace eng {

class GameObject;
class Component;
class SceneLoader;

// The scene's lists of components: every live one, and those with an update, a
// fixed step or an interface pass, each in creation order.
enum class SceneList : std::uint8_t { Live, Update, FixedUpdate, Interface };
constexpr std::size_t kSceneListCount = 4;

// Visits the object and component pointers a component holds, so that a
// clone can point into its own copy of the hierarchy.
class RefVisitor {
public:
    virtual ~RefVisitor() = default;
    virtual void visitObject(GameObject*& ref) = 0;
    virtual void visitComponent(Component*& ref) = 0;

    void operator()(GameObject*& ref) { visitObject(ref); }
    template <class T>
    void operator()(T*& ref) {
        Component* c = ref;
        visitComponent(c);
        ref = static_cast<T*>(c);
    }
};

class Component {
public:
    virtual ~Component() = default;

    GameObject* gameObject() const { return gameObject_; }
    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    bool isActiveAndEnabled() const;

    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void update() {}
    virtual void fixedUpdate() {}
    virtual void onGUI() {}
    virtual void onDisable() {}
    virtual void onApplicationQuit() {}
    virtual void onDestroy() {}

    // Reads the component's fields from scene data.
    virtual void load(const nlohmann::json& data, SceneLoader& loader);
    // Copies the component (fields only; the runtime wires the rest).
    virtual std::unique_ptr<Component> clone() const = 0;
    // Lists the references that must follow a clone into its own hierarchy.
    virtual void visitRefs(RefVisitor&) {}
    virtual const char* typeName() const = 0;

    // Which per-frame calls the type overrides, so that a frame only visits
    // the components that do something in it (most only draw or hold data).
    enum Callback : unsigned { kUpdate = 1, kFixedUpdate = 2, kOnGUI = 4, kAllCallbacks = 7 };
    virtual unsigned callbackMask() const { return kAllCallbacks; }

protected:
    Component() = default;
    Component(const Component& o) : enabled_(o.enabled_) {}
    Component& operator=(const Component&) = delete;

private:
    friend class GameObject;
    friend class Scene;
    friend class SceneLoader;
    friend class Resources;
    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledNotified_ = false;  // onEnable has run without a matching onDisable
    bool destroyed_ = false;
    bool waitingStart_ = false;           // not started: inactive or disabled when last looked at
    const void* registeredIn_ = nullptr;  // the scene whose lists hold it
    // Where it stands on each of that scene's lists (by SceneList), so that
    // forgetting it does not search them.
    std::uint32_t sceneSlots_[kSceneListCount] = {0, 0, 0, 0};
};

// Gives a component its clone and type name: class Foo : public ComponentT<Foo>.
template <class Derived, class Base = Component>
class ComponentT : public Base {
public:
    std::unique_ptr<Component> clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
    const char* typeName() const override { return Derived::kTypeName; }
    // A member found on Component itself means the type does not override it.
    unsigned callbackMask() const override {
        constexpr unsigned mask =
            (std::is_same_v<decltype(&Derived::update), void (Component::*)()> ? 0u : Component::kUpdate) |
            (std::is_same_v<decltype(&Derived::fixedUpdate), void (Component::*)()> ? 0u : Component::kFixedUpdate) |
            (std::is_same_v<decltype(&Derived::onGUI), void (Component::*)()> ? 0u : Component::kOnGUI);
        return mask;
    }
};

}  // namespace eng
