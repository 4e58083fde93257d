/*
 * Holds the object tree and runs the component callbacks from awake, onEnable and start through
 * the per-frame calls to onDisable and onDestroy. Objects enter through adopt, and
 * registerComponent files components in one list per kind of call, so a frame visits only those
 * that want it. Flags on each component keep a callback from running twice. destroy() only queues;
 * flushDestroyed does the work and nulls list entries instead of erasing them. Between beginLoad
 * and endLoad, awake and onEnable are held back.
 */
#include "engine/Scene.h"

#include <algorithm>

#include "engine/ui/RectTransform.h"

namespace eng {

namespace {
// Rounds of teardown for objects that onDestroy handlers make while the scene
// goes; a handler that always makes another cannot hold the teardown up.
constexpr int kTeardownRounds = 4;
}  // namespace

Scene::Scene() : root_(std::make_shared<GameObject>("<scene>")) {
    // The flag makes destroy() refuse this object; the visible roots of the scene are its
    // children.
    root_->sceneRoot_ = true;
    root_->scene_ = this;
}

Scene::~Scene() {
    // Unloading destroys every object (onDisable, onDestroy); quitting is separate.
    destroyAll();
    // Objects left after the last teardown round may be held elsewhere by a shared pointer, so
    // their pointer to this scene is cleared before it dangles.
    root_->setSceneRecursive(nullptr);
}

GameObject* Scene::createObject(std::string name, GameObject* parent) {
    auto obj = std::make_shared<GameObject>(std::move(name));
    return adopt(std::move(obj), parent);
}

GameObject* Scene::adopt(std::shared_ptr<GameObject> obj, GameObject* parent) {
    GameObject* raw = obj.get();
    GameObject* p = parent ? parent : root_.get();
    // setParent needs the object to be owned; give it a temporary owner first.
    if (!raw->parent_) {
        raw->parent_ = nullptr;
        p->children_.push_back(obj);
        raw->parent_ = p;
        raw->transformChanged();
        raw->setSceneRecursive(this);
        // Parent and scene are set by now, so awake() can already use both.
        if (raw->activeInHierarchy()) activate(raw);
    } else {
        raw->setParent(p);
    }
    return raw;
}

std::vector<GameObject*> Scene::roots() const {
    std::vector<GameObject*> r;
    for (auto& c : root_->children_)
        if (!c->destroyed_) r.push_back(c.get());
    return r;
}

GameObject* Scene::find(std::string_view path) const { return root_->find(path); }

GameObject* Scene::findByName(std::string_view name) const { return root_->findInDescendants(name); }

void Scene::registerComponent(Component* c) {
    // A second registration would list the component twice and run its calls twice per frame.
    if (c->registeredIn_ == this) return;
    c->registeredIn_ = this;
    const auto put = [&](SceneList which) {
        auto& l = list(which);
        // The index is remembered so that forgetAll can clear the entry without a search.
        c->sceneSlots_[static_cast<std::size_t>(which)] = static_cast<std::uint32_t>(l.size());
        l.push_back(c);
    };
    const unsigned calls = c->callbackMask();
    put(SceneList::Live);
    if (calls & Component::kUpdate) put(SceneList::Update);
    if (calls & Component::kFixedUpdate) put(SceneList::FixedUpdate);
    if (calls & Component::kOnGUI) put(SceneList::Interface);
    if (!c->started_) pendingStart_.push_back(c);
    if (loadDepth_ > 0) pendingAwake_.push_back(c);
}

void Scene::beginLoad() { ++loadDepth_; }

void Scene::endLoad() {
    // Loads may nest; only the outermost end wakes anything.
    if (--loadDepth_ > 0) return;
    std::vector<Component*> list;
    list.swap(pendingAwake_);
    for (Component* c : list) {
        // Components on inactive objects are passed over here; activate() wakes them when their
        // object first becomes active.
        if (c->destroyed_ || !c->gameObject_->activeInHierarchy()) continue;
        if (!c->awoken_) {
            c->awoken_ = true;
            c->awake();
        }
    }
    // A second pass, so that each onEnable finds the active components of the whole load already
    // awoken, even those created after its own.
    for (Component* c : list) {
        if (c->destroyed_ || !c->isActiveAndEnabled() || c->enabledNotified_) continue;
        c->enabledNotified_ = true;
        c->onEnable();
    }
}

namespace {
void collect(GameObject* o, std::vector<Component*>& out, bool onlyActive) {
    if (o->isDestroyed()) return;
    // Nothing below an inactive object can be active, so the walk stops here.
    if (onlyActive && !o->activeSelf()) return;
    for (auto& c : o->components()) out.push_back(c.get());
    for (auto& ch : o->children()) collect(ch.get(), out, onlyActive);
}
}  // namespace

void Scene::wakeIfWaiting(Component* c) {
    // waitingStart_ marks a component that runStarts took off the pending list because it was
    // inactive. Requiring it keeps one still on that list from being added twice.
    if (!c->waitingStart_ || c->started_ || c->destroyed_ || !c->isActiveAndEnabled()) return;
    c->waitingStart_ = false;
    pendingStart_.push_back(c);
}

void Scene::activate(GameObject* obj) {
    std::vector<Component*> list;
    // Collected before any callback, since awake() may add components or children and disturb the
    // walk.
    collect(obj, list, true);
    for (Component* c : list) wakeIfWaiting(c);
    if (loadDepth_ > 0) return;  // endLoad does the rest in creation order
    for (Component* c : list) {
        // Checked anew each turn, as an earlier awake() may have switched objects off. The enabled
        // flag plays no part: a disabled component on an active object awakes now and gets
        // onEnable later.
        if (c->destroyed_ || c->awoken_ || !c->gameObject_->activeInHierarchy()) continue;
        c->awoken_ = true;
        c->awake();
    }
    for (Component* c : list) {
        if (c->destroyed_ || c->enabledNotified_ || !c->isActiveAndEnabled()) continue;
        c->enabledNotified_ = true;
        c->onEnable();
    }
}

void Scene::deactivate(GameObject* obj) {
    std::vector<Component*> list;
    // Inactive objects are included because obj itself may be off by now and would end the walk at
    // once.
    collect(obj, list, false);
    for (Component* c : list) {
        // Only a component that had its onEnable is owed an onDisable.
        if (!c->enabledNotified_ || c->isActiveAndEnabled()) continue;
        c->enabledNotified_ = false;
        c->onDisable();
    }
}

void Scene::componentEnabledChanged(Component* c) {
    wakeIfWaiting(c);
    // During a load endLoad reads the final state, so changes in between cause no calls.
    if (c->destroyed_ || loadDepth_ > 0) return;
    if (c->isActiveAndEnabled()) {
        if (!c->awoken_) {
            c->awoken_ = true;
            c->awake();
        }
        if (!c->enabledNotified_) {
            c->enabledNotified_ = true;
            c->onEnable();
        }
    } else if (c->enabledNotified_) {
        c->enabledNotified_ = false;
        c->onDisable();
    }
}

void Scene::runStarts() {
    std::vector<Component*> list;
    // Components that a start() adds land on the emptied list and start at the next runStarts.
    list.swap(pendingStart_);
    for (Component* c : list) {
        if (c->destroyed_ || c->started_) continue;
        if (!c->isActiveAndEnabled()) {
            c->waitingStart_ = true;  // starts once it is first active and enabled
            continue;
        }
        c->started_ = true;
        c->start();
    }
}

void Scene::runList(SceneList which, void (Component::*fn)()) {
    // Indexed anew each turn: a call may add components (they run from the next frame on).
    const bool outer = !iterating_;
    // Holds off compact(), which would shift entries under this loop. A nested run leaves the flag
    // for the outermost one to clear.
    iterating_ = true;
    auto& l = list(which);
    // The length is fixed first: with 5 entries, one added by an update becomes the sixth and
    // waits for the next run.
    const std::size_t n = l.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = l[i];
        if (c && c->started_ && c->isActiveAndEnabled()) (c->*fn)();
    }
    if (outer) iterating_ = false;
}

void Scene::fixedUpdate() { runList(SceneList::FixedUpdate, &Component::fixedUpdate); }

void Scene::update() { runList(SceneList::Update, &Component::update); }

void Scene::onGUI() { runList(SceneList::Interface, &Component::onGUI); }

void Scene::destroy(GameObject* obj, float delaySeconds) {
    // Asking twice for an object is harmless, since flushDestroyed skips what is already
    // destroyed. The queues hold weak pointers, so an object freed earlier simply drops out.
    if (!obj || obj->destroyed_ || obj->sceneRoot_) return;
    if (delaySeconds > 0.0f) delayedDestroy_.push_back({obj->weak(), delaySeconds});
    else destroyQueue_.push_back(obj->weak());
}

void Scene::destroy(Component* comp) {
    if (!comp || comp->destroyed_) return;
    if (std::find(componentDestroyQueue_.begin(), componentDestroyQueue_.end(), comp) == componentDestroyQueue_.end())
        componentDestroyQueue_.push_back(comp);
}

void Scene::destroyQueuedComponents() {
    // By index: handlers may queue more, and forgetting a component nulls its entries.
    for (std::size_t i = 0; i < componentDestroyQueue_.size(); ++i) {
        Component* c = componentDestroyQueue_[i];
        if (!c || c->destroyed_) continue;
        // Read now, because c is freed by the erase below while its owner is still needed.
        GameObject* owner = c->gameObject_;
        if (c->enabledNotified_) {
            c->enabledNotified_ = false;
            c->onDisable();
        }
        // A component that never awoke gets no onDestroy either.
        if (c->awoken_) c->onDestroy();
        forget(c);
        auto& cs = owner->components_;
        if (static_cast<Component*>(owner->rect_) == c) owner->rect_ = nullptr;
        // This frees c, so forget() must have cleared it from the lists before.
        cs.erase(std::find_if(cs.begin(), cs.end(), [c](auto& u) { return u.get() == c; }));
        needsCompact_ = true;
    }
    componentDestroyQueue_.clear();
}

void Scene::flushDestroyed(float dt) {
    for (std::size_t i = 0; i < delayedDestroy_.size();) {
        auto& d = delayedDestroy_[i];
        // A delay of 0.05 with frames of 0.02 leaves 0.03, then 0.01, then falls below zero: the
        // object goes in the third flush.
        d.remaining -= dt;
        if (d.remaining <= 0.0f || d.obj.expired()) {
            destroyQueue_.push_back(d.obj);
            // The last entry fills the gap and i stays put, so the moved entry gets its turn too.
            delayedDestroy_[i] = delayedDestroy_.back();
            delayedDestroy_.pop_back();
        } else {
            ++i;
        }
    }
    // Destroying can ask for more destruction (onDestroy handlers); loop until quiet.
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        destroyQueuedComponents();
        std::vector<std::weak_ptr<GameObject>> objs;
        // Requests made by the handlers go to the emptied queue and are met by the next turn of
        // the outer loop.
        objs.swap(destroyQueue_);
        for (auto& w : objs)
            if (auto o = w.lock(); o && !o->destroyed_) destroyNow(o.get());
    }
    if (needsCompact_) compact();
}

void Scene::destroyNow(GameObject* obj) {
    // Leaving the parent's list below may drop the last other owner; this share keeps the object
    // alive to the end.
    std::shared_ptr<GameObject> keep = obj->shared_from_this();
    std::vector<Component*> list;
    collect(obj, list, false);
    for (Component* c : list) {
        if (c->enabledNotified_) {
            c->enabledNotified_ = false;
            c->onDisable();
        }
    }
    // The whole subtree has had its onDisable before the first onDestroy runs.
    for (Component* c : list)
        if (c->awoken_ && !c->destroyed_) c->onDestroy();
    // Mark the whole subtree, then tell listeners (tweens) and detach.
    std::vector<GameObject*> objs;
    std::function<void(GameObject*)> mark = [&](GameObject* o) {
        o->destroyed_ = true;
        objs.push_back(o);
        for (auto& ch : o->children_) mark(ch.get());
    };
    mark(obj);
    forgetAll(list);
    for (GameObject* o : objs)
        for (auto& fn : destroyListeners_) fn(o);
    if (obj->parent_) {
        auto& sib = obj->parent_->children_;
        sib.erase(std::find(sib.begin(), sib.end(), keep));
    }
    obj->parent_ = nullptr;
    obj->transformChanged();
    obj->setSceneRecursive(nullptr);
    needsCompact_ = true;
}

void Scene::destroyAll() {
    // onDestroy handlers may make objects; those go too, within a few rounds.
    for (int round = 0; round < kTeardownRounds; ++round) {
        std::vector<GameObject*> rs = roots();
        if (rs.empty()) break;
        for (GameObject* r : rs) destroy(r);
        // Zero seconds empties the queues without using up any time of delayed destructions.
        flushDestroyed(0.0f);
    }
    // Whatever is still asked for has nothing left to act on, or would outlive the scene.
    delayedDestroy_.clear();
    destroyQueue_.clear();
    componentDestroyQueue_.clear();
}

void Scene::applicationQuit() {
    auto& live = list(SceneList::Live);
    // Components added by a handler are not called.
    std::size_t n = live.size();
    for (std::size_t i = 0; i < n; ++i)
        if (Component* c = live[i]; c && c->awoken_) c->onApplicationQuit();
}

void Scene::forget(Component* c) { forgetAll({c}); }

void Scene::forgetAll(const std::vector<Component*>& comps) {
    // The components are freed soon after: no list may keep their pointers.
    // Every pointer still on a list is alive (the forgotten ones were nulled
    // or erased), so reading its flag is safe.
    bool anyUnstarted = false;
    for (Component* c : comps) {
        c->destroyed_ = true;
        if (c->gameObject_) ++c->gameObject_->componentsVersion_;
        anyUnstarted = anyUnstarted || !c->started_;
    }
    for (Component* c : comps) {
        // The slots of a component registered in another scene index that scene's lists, not
        // these.
        if (c->registeredIn_ != this) continue;
        for (std::size_t k = 0; k < kSceneListCount; ++k) {
            auto& l = lists_[k];
            const std::uint32_t slot = c->sceneSlots_[k];
            // A component is not on every list, so its slot may be meaningless for this one;
            // comparing the entry itself decides.
            if (slot < l.size() && l[slot] == c) {
                l[slot] = nullptr;
                ++holes_;
            }
        }
    }
    const auto gone = [](Component* c) { return c && c->destroyed_; };
    if (anyUnstarted) std::erase_if(pendingStart_, gone);  // started ones are not on it
    std::erase_if(pendingAwake_, gone);
    // Nulled, not erased, because destroyQueuedComponents may be walking this queue by index. The
    // two pending lists are swapped out before their loops run and can shrink freely.
    std::replace_if(componentDestroyQueue_.begin(), componentDestroyQueue_.end(), gone, nullptr);
}

void Scene::compact() {
    if (iterating_) return;
    // Cleared even if the holes are too few: with 100 Live entries, 24 holes stay and 25 are
    // squeezed out. The next destruction sets it again.
    needsCompact_ = false;
    // The loops skip the holes; squeezing them out only pays once they are many.
    if (holes_ * 4 < list(SceneList::Live).size()) return;
    for (std::size_t k = 0; k < kSceneListCount; ++k) {
        auto& l = lists_[k];
        std::erase(l, nullptr);
        // Squeezing moves entries, so the remembered slots must be renumbered or forgetAll would
        // miss them.
        for (std::size_t i = 0; i < l.size(); ++i) l[i]->sceneSlots_[k] = static_cast<std::uint32_t>(i);
    }
    holes_ = 0;
}

std::size_t Scene::liveComponentCount() const {
    const auto& live = lists_[static_cast<std::size_t>(SceneList::Live)];
    // Holes are left out, so this can be less than the list's size.
    return std::count_if(live.begin(), live.end(), [](Component* c) { return c != nullptr; });
}

}  // namespace eng
