/*
 * Keeps the object tree, its activity and its transforms consistent while objects move, switch on
 * or off and gain components. Changes compare the effective activity before and after and pass the
 * difference to the scene, which must know the components before it activates them. World matrices
 * are computed on demand from the parent chain and cached; a change marks the subtree stale, and
 * one lock shared by the objects guards the computing, since drawing threads may need the same
 * parents.
 */
#include "engine/GameObject.h"

#include <algorithm>
#include <atomic>
#include <mutex>

#include "engine/Scene.h"
#include "engine/ui/RectTransform.h"

namespace eng {

namespace {
std::atomic<unsigned long long> nextObjectId{1};

std::mutex& worldLock() {
    static std::mutex m;
    return m;
}
}  // namespace

GameObject::GameObject(std::string name) : name_(std::move(name)), id_(nextObjectId++) {}

GameObject::~GameObject() = default;

bool GameObject::activeInHierarchy() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (!o->activeSelf_) return false;
    return true;
}

void GameObject::setActive(bool on) {
    if (on == activeSelf_) return;
    // Taken before the flag changes. Under an inactive parent the result is false both before and
    // after, so the scene hears nothing.
    bool wasActive = activeInHierarchy();
    activeSelf_ = on;
    propagateActive(wasActive);
}

void GameObject::propagateActive(bool wasActive) {
    bool isActive = activeInHierarchy();
    if (!scene_ || wasActive == isActive) return;
    if (isActive) scene_->activate(this);
    else scene_->deactivate(this);
}

void GameObject::setSceneRecursive(Scene* s) {
    scene_ = s;
    for (auto& c : components_)
        if (s) s->registerComponent(c.get());
    for (auto& ch : children_) ch->setSceneRecursive(s);
}

void GameObject::setParent(GameObject* newParent, bool keepWorld) {
    // Top-level objects hang under the scene's hidden root, so a null parent leaves the object in
    // its scene; without a scene it is simply detached.
    if (newParent == nullptr && scene_) newParent = scene_->sceneRoot();
    if (newParent == parent_ || newParent == this) return;
    // These must be read while the old parent is still linked, because they derive from the chain
    // above.
    Vec3 worldPos, worldEuler, worldScale;
    if (keepWorld) {
        worldPos = position();
        worldEuler = eulerAngles();
        worldScale = lossyScale();
    }
    bool wasActive = activeInHierarchy();
    // The old parent's list may hold the only owning reference, and erasing it would destroy this
    // object in the middle of the move.
    std::shared_ptr<GameObject> self = shared_from_this();
    if (parent_) {
        auto& sib = parent_->children_;
        sib.erase(std::find(sib.begin(), sib.end(), self));
    }
    parent_ = newParent;
    transformChanged();
    if (newParent) newParent->children_.push_back(self);
    Scene* newScene = newParent ? newParent->scene_ : nullptr;
    // Registration comes before the activation below, which works on components the scene already
    // holds.
    if (newScene != scene_) setSceneRecursive(newScene);
    if (keepWorld) {
        setPosition(worldPos);
        setEulerAngles(worldEuler);
        Vec3 ps = parent_ ? parent_->lossyScale() : Vec3::one();
        // A parent scale of 0 on an axis cannot be divided out, so the local scale there becomes
        // 0. Otherwise a world scale of 2 under a parent of 4 gives 0.5.
        setLocalScale({ps.x ? worldScale.x / ps.x : 0, ps.y ? worldScale.y / ps.y : 0, ps.z ? worldScale.z / ps.z : 0});
    }
    if (scene_) {
        bool isActive = activeInHierarchy();
        if (isActive && !wasActive) scene_->activate(this);
        if (!isActive && wasActive) scene_->deactivate(this);
        if (isActive && wasActive) scene_->activate(this);  // newly adopted components
    }
}

int GameObject::siblingIndex() const {
    if (!parent_) return 0;
    auto& sib = parent_->children_;
    for (std::size_t i = 0; i < sib.size(); ++i)
        if (sib[i].get() == this) return static_cast<int>(i);
    return 0;
}

void GameObject::setSiblingIndex(int index) {
    if (!parent_) return;
    auto& sib = parent_->children_;
    int cur = siblingIndex();
    std::shared_ptr<GameObject> self = sib[cur];
    sib.erase(sib.begin() + cur);
    // The index counts the list without this object: moving A to 1 in A, B, C gives B, A, C.
    // Clamping lets setAsLastSibling pass a huge number.
    index = std::clamp(index, 0, static_cast<int>(sib.size()));
    sib.insert(sib.begin() + index, self);
}

GameObject* GameObject::findInDescendants(std::string_view name) const {
    for (auto& c : children_) {
        if (c->isDestroyed()) continue;
        if (c->name() == name) return c.get();
        if (GameObject* f = c->findInDescendants(name)) return f;
    }
    return nullptr;
}

// Empty parts are skipped, so "/A//B" equals "A/B" and an empty path returns this object. There is
// no backtracking: if two children are named A, only the first live one is searched for B.
GameObject* GameObject::find(std::string_view path) const {
    const GameObject* cur = this;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty()) continue;
        const GameObject* next = nullptr;
        for (auto& ch : cur->children_)
            if (ch->name_ == part && !ch->destroyed_) {
                next = ch.get();
                break;
            }
        if (!next) return nullptr;
        cur = next;
    }
    return const_cast<GameObject*>(cur);
}

GameObject* GameObject::root() {
    GameObject* o = this;
    while (o->parent()) o = o->parent();
    return o;
}

std::string GameObject::path() const {
    std::string p = name_;
    for (const GameObject* o = parent(); o; o = o->parent()) p = o->name_ + "/" + p;
    return p;
}

void GameObject::setLocalPosition(Vec3 p) {
    if (!worldStale() && !(p == localPosition_)) markWorldDirty();
    localPosition_ = p;
    if (rect_) rect_->syncFromLocalPosition();
}

struct GameObject::WorldCache {
    Mat4 world;
    Mat4 inverse;
    bool inverseDirty = true;
};

void GameObject::markWorldDirty() {
    worldDirty_.store(true, std::memory_order_relaxed);
    // A stale child is skipped because everything below it is stale already.
    for (auto& ch : children_)
        if (!ch->worldStale()) ch->markWorldDirty();
}

const Mat4& GameObject::cachedWorld() const {
    // The first thread to find the matrix stale computes it; a clean one is
    // only read until the main thread changes something again.
    if (worldDirty_.load(std::memory_order_acquire)) {
        // computeWorld climbs the parents without locking again, since this mutex is not
        // recursive.
        std::lock_guard<std::mutex> lock(worldLock());
        computeWorld();
    }
    return worldCache_->world;
}

void GameObject::computeWorld() const {
    // Checked again under the lock: another thread may have computed the matrix while this one
    // waited. It also ends the climb at the first clean parent.
    if (!worldStale()) return;
    if (!worldCache_) worldCache_ = std::make_unique<WorldCache>();
    // The scene root never moves: its children's world is their local matrix.
    if (parent_ && !parent_->sceneRoot_) {
        parent_->computeWorld();
        worldCache_->world = parent_->worldCache_->world * localMatrix();
    } else {
        worldCache_->world = localMatrix();
    }
    worldCache_->inverseDirty = true;
    // Stored last, with release, so that a thread whose acquire load sees false also sees the
    // finished matrix.
    worldDirty_.store(false, std::memory_order_release);
}

const Mat4& GameObject::cachedWorldInverse() const {
    const Mat4& w = cachedWorld();
    // This part is written without the lock, so it must stay on one thread. The call to
    // cachedWorld above has made sure that worldCache_ exists.
    if (worldCache_->inverseDirty) {
        worldCache_->inverse = w.inverse();
        worldCache_->inverseDirty = false;
    }
    return worldCache_->inverse;
}

void GameObject::setPosition(Vec3 world) {
    // The parent's inverse turns the place into local terms: under an unrotated parent at x 10
    // with scale 2, world x 14 becomes local x 2.
    if (parent_ && !parent_->sceneRoot_) setLocalPosition(parent_->cachedWorldInverse().transformPoint(world));
    else setLocalPosition(world);
}

Vec3 GameObject::eulerAngles() const {
    Vec3 e = localEuler_;
    for (const GameObject* o = parent_; o; o = o->parent_) e += o->localEuler_;
    return e;
}

void GameObject::setEulerAngles(Vec3 world) {
    Vec3 pe = parent_ ? parent_->eulerAngles() : Vec3{};
    // Undoes the sum in eulerAngles: with 30 from the parents, a target of 90 stores 60.
    setLocalEuler(world - pe);
}

Vec3 GameObject::lossyScale() const {
    Vec3 s = localScale_;
    for (const GameObject* o = parent_; o; o = o->parent_) s = mul(s, o->localScale_);
    return s;
}

Component* GameObject::attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->gameObject_ = this;
    // Remembers the rect so that rect() needs no search; a RectTransform attached later replaces
    // it.
    if (auto* r = dynamic_cast<RectTransform*>(raw)) rect_ = r;
    components_.push_back(std::move(c));
    ++componentsVersion_;
    if (scene_) {
        scene_->registerComponent(raw);
        if (activeInHierarchy()) scene_->activate(this);
    }
    return raw;
}

void Component::setEnabled(bool on) {
    if (on == enabled_) return;
    enabled_ = on;
    // A component not yet in a scene only keeps the flag.
    if (gameObject_ && gameObject_->scene_) gameObject_->scene_->componentEnabledChanged(this);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroyed_ && gameObject_ && gameObject_->activeInHierarchy();
}

}  // namespace eng
