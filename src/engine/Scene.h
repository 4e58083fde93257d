#pragma once
// The scene: the object hierarchy and the component lifecycle of one frame.
//
// One frame, in this order (driven by Runtime::frame):
//   1. starts: every component that is active and enabled and has not started yet
//   2. fixed steps: fixedUpdate, as many times as the fixed-step clock asks
//   3. update: every active, enabled component, in creation order
//   4. tweens and delayed calls (Runtime)
//   5. interface pass: onGUI
//   6. safe point: objects whose destruction was asked (now or by a delay that
//      ran out) are disabled, get onDestroy, and are removed
// Components created during a frame start in the next one.
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/GameObject.h"

namespace eng {

class Scene {
public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // A new object, a root of the scene unless a parent is given.
    GameObject* createObject(std::string name, GameObject* parent = nullptr);
    // Takes an object built outside the scene (a template copy) under parent.
    GameObject* adopt(std::shared_ptr<GameObject> obj, GameObject* parent);
    std::vector<GameObject*> roots() const;

    // "A/B/C": the first name is a root object, the rest are children.
    GameObject* find(std::string_view path) const;
    // Depth-first search of every object, active or not, by name.
    GameObject* findByName(std::string_view name) const;
    // The one component of a type in the scene (the first found, active objects only).
    template <class T>
    T* findObjectOfType() const {
        for (auto& r : root_->children_)
            if (auto* t = r->getComponentInChildren<T>(false)) return t;
        return nullptr;
    }

    // Destruction takes effect at the frame's safe point, or once delay seconds passed.
    void destroy(GameObject* obj, float delaySeconds = 0.0f);
    void destroy(Component* comp);
    void destroyAll();  // every object, with onDisable and onDestroy (used on quit)

    // While loading, lifecycle calls wait; endLoad runs awake and onEnable in creation order.
    void beginLoad();
    void endLoad();
    bool loading() const { return loadDepth_ > 0; }

    // Frame phases (see the top of this file).
    void runStarts();
    void fixedUpdate();
    void update();
    void onGUI();
    void flushDestroyed(float dt);
    void applicationQuit();

    // Called with every object just before it is removed (tweens cancel theirs).
    void addDestroyListener(std::function<void(GameObject*)> fn) {
        destroyListeners_.push_back(std::move(fn));
    }
    GameObject* sceneRoot() const { return root_.get(); }
    std::size_t liveComponentCount() const;

private:
    friend class GameObject;
    friend class Component;
    void registerComponent(Component* c);
    void activate(GameObject* obj);    // awake/onEnable through the newly active subtree
    void deactivate(GameObject* obj);  // onDisable through the newly inactive subtree
    void componentEnabledChanged(Component* c);
    void destroyNow(GameObject* obj);
    void forget(Component* c);
    // Takes every component of the list off the scene's lists in one pass over
    // each (an object's whole subtree goes at once, whatever the scene's size).
    void forgetAll(const std::vector<Component*>& comps);
    void compact();

    std::shared_ptr<GameObject> root_;
    std::vector<Component*> live_;          // creation order; nulled when destroyed
    // The components with an update, fixed step or interface pass, in creation order.
    std::vector<Component*> updaters_, fixedUpdaters_, guiUsers_;
    // Not started yet and not yet looked at. A component found inactive or
    // disabled is only marked waiting; its activation (or enabling) puts it back
    // here, so closed popups and parked stages cost nothing per frame.
    std::vector<Component*> pendingStart_;
    void wakeIfWaiting(Component* c);
    std::vector<Component*>& componentList(std::size_t k);  // live, update, fixed update, interface
    std::size_t holes_ = 0;  // forgotten entries not yet squeezed out of those lists
    std::vector<Component*> pendingAwake_;  // created while loading
    struct DelayedDestroy {
        std::weak_ptr<GameObject> obj;
        float remaining;
    };
    std::vector<DelayedDestroy> delayedDestroy_;
    std::vector<std::weak_ptr<GameObject>> destroyQueue_;
    std::vector<Component*> componentDestroyQueue_;
    std::vector<std::function<void(GameObject*)>> destroyListeners_;
    int loadDepth_ = 0;
    bool iterating_ = false;
    bool needsCompact_ = false;
};

}  // namespace eng
