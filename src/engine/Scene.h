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
#include <array>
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
    // Every object, with onDisable and onDestroy, also those that the handlers make
    // or queue meanwhile; nothing stays queued (used on quit and on teardown).
    void destroyAll();
    // Objects and components waiting for the safe point or for their delay.
    std::size_t queuedDestroyCount() const {
        return destroyQueue_.size() + delayedDestroy_.size() + componentDestroyQueue_.size();
    }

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
    void addDestroyListener(std::function<void(GameObject*)> fn) { destroyListeners_.push_back(std::move(fn)); }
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
    void destroyQueuedComponents();
    // Calls fn on every started, active and enabled component of the list.
    void runList(SceneList which, void (Component::*fn)());
    std::vector<Component*>& list(SceneList which) { return lists_[static_cast<std::size_t>(which)]; }

    std::shared_ptr<GameObject> root_;
    // By SceneList, in creation order; a destroyed component's entries are nulled.
    std::array<std::vector<Component*>, kSceneListCount> lists_;
    // Not started yet and not yet looked at. A component found inactive or
    // disabled is only marked waiting; its activation (or enabling) puts it back
    // here, so closed popups and parked stages cost nothing per frame.
    std::vector<Component*> pendingStart_;
    void wakeIfWaiting(Component* c);
    std::size_t holes_ = 0;                 // forgotten entries the lists still hold until they are squeezed
    std::vector<Component*> pendingAwake_;  // created while loading
    struct DelayedDestroy {
        std::weak_ptr<GameObject> obj;
        float remaining;
    };
    std::vector<DelayedDestroy> delayedDestroy_;
    std::vector<std::weak_ptr<GameObject>> destroyQueue_;
    // Only live components: forgetting one nulls its entries before it is freed.
    std::vector<Component*> componentDestroyQueue_;
    std::vector<std::function<void(GameObject*)>> destroyListeners_;
    int loadDepth_ = 0;
    bool iterating_ = false;
    bool needsCompact_ = false;
};

}  // namespace eng
