#pragma once
// A scene object: name, tag, layer, active flag, parent and ordered children,
// a transform and components. Objects are owned by their parent; the scene
// owns the roots. Destruction is deferred to a safe point of the frame.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace eng {

class Scene;
class RectTransform;

class GameObject : public std::enable_shared_from_this<GameObject> {
public:
    explicit GameObject(std::string name = "GameObject");
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    // --- identity
    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string t) { tag_ = std::move(t); }
    int layer() const { return layer_; }
    void setLayer(int l) { layer_ = l; }
    // A stable number, unique for the run, for handles that outlive the object.
    unsigned long long id() const { return id_; }

    // --- activity
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void setActive(bool on);
    bool isDestroyed() const { return destroyed_; }

    // --- hierarchy
    GameObject* parent() const { return parent_ && !parent_->sceneRoot_ ? parent_ : nullptr; }
    // Moves this object under newParent (nullptr: a root of its scene), last among
    // the siblings. With keepWorld the world position, rotation and scale stay.
    void setParent(GameObject* newParent, bool keepWorld = false);
    const std::vector<std::shared_ptr<GameObject>>& children() const { return children_; }
    std::size_t childCount() const { return children_.size(); }
    GameObject* child(std::size_t i) const { return children_[i].get(); }
    int siblingIndex() const;
    void setSiblingIndex(int index);
    void setAsLastSibling() { setSiblingIndex(1 << 30); }
    void setAsFirstSibling() { setSiblingIndex(0); }
    // Direct child by name, or a path of names separated by "/".
    GameObject* find(std::string_view path) const;
    // The first descendant of that name, depth first (destroyed ones skipped).
    GameObject* findInDescendants(std::string_view name) const;
    GameObject* root();
    std::string path() const;  // "A/B/C" from the scene root
    Scene* scene() const { return scene_; }
    std::weak_ptr<GameObject> weak() { return weak_from_this(); }

    // --- transform (local values are the truth; world values are derived)
    // The world matrix and its inverse are kept until the object or one of its
    // parents changes (setting an unchanged value is no change); a change marks
    // the subtree, so moving a parent costs one matrix however many children
    // move under it.
    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vec3 p);
    Vec3 localEuler() const { return localEuler_; }
    void setLocalEuler(Vec3 e) {
        if (!worldStale() && !(e == localEuler_)) markWorldDirty();
        localEuler_ = e;
    }
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s) {
        if (!worldStale() && !(s == localScale_)) markWorldDirty();
        localScale_ = s;
    }
    Mat4 localMatrix() const { return Mat4::trs(localPosition_, localEuler_, localScale_); }
    Mat4 worldMatrix() const { return cachedWorld(); }
    Vec3 position() const { return cachedWorld().translationPart(); }
    void setPosition(Vec3 world);
    Vec3 eulerAngles() const;  // sum of the Euler angles up the chain (exact for one-axis chains)
    void setEulerAngles(Vec3 world);
    Vec3 lossyScale() const;

    // --- components
    template <class T, class... Args>
    T* addComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        attach(std::move(c));
        return raw;
    }
    Component* addComponent(std::unique_ptr<Component> c) { return attach(std::move(c)); }
    template <class T>
    T* getComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) return t;
        return nullptr;
    }
    // First component of the type on this object or, depth first, on its children.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (auto* t = getComponent<T>()) return t;
        for (auto& ch : children_)
            if (auto* t = ch->getComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void getComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) out.push_back(t);
        for (auto& ch : children_) ch->getComponentsInChildren<T>(out, includeInactive);
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    RectTransform* rect() const { return rect_; }
    // Moves on whenever a component is added to the object or destroyed, so a
    // component may keep what it looked up on its object until this moves.
    std::uint32_t componentsVersion() const { return componentsVersion_; }

    // Counters kept for the tween runner, which skips objects without tweens.
    int tweenCount = 0;

private:
    friend class Scene;
    friend class Component;
    friend class SceneLoader;
    friend class Resources;
    friend class RectTransform;  // lays out the local position without the sync callback
    Component* attach(std::unique_ptr<Component> c);
    void setSceneRecursive(Scene* s);
    void propagateActive(bool wasActive);
    // Call after writing a local transform field or the parent link.
    void transformChanged() {
        if (!worldStale()) markWorldDirty();  // a dirty object's subtree is dirty already
    }
    // Marks the world matrices of this object and its subtree stale.
    void markWorldDirty();
    // The layout's placement: x and y of the local position, without the rect's sync;
    // an unchanged place keeps the world matrices (the canvas lays out every frame).
    void placeLayout(float x, float y) {
        if (!worldStale() && !(localPosition_.x == x && localPosition_.y == y)) markWorldDirty();
        localPosition_.x = x;
        localPosition_.y = y;
    }
    // Drawing reads world matrices from several threads at once; changes and
    // the inverse (for setPosition) belong to the main thread.
    const Mat4& cachedWorld() const;
    void computeWorld() const;  // under the world lock
    const Mat4& cachedWorldInverse() const;
    bool worldStale() const { return worldDirty_.load(std::memory_order_relaxed); }

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    std::uint32_t componentsVersion_ = 0;
    unsigned long long id_;
    bool activeSelf_ = true;
    bool destroyed_ = false;
    bool sceneRoot_ = false;
    GameObject* parent_ = nullptr;
    Scene* scene_ = nullptr;
    std::vector<std::shared_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    RectTransform* rect_ = nullptr;
    Vec3 localPosition_{};
    Vec3 localEuler_{};
    Vec3 localScale_ = Vec3::one();
    // Clean only while every parent is clean: computing a world matrix cleans
    // the chain above it, and a change dirties the whole subtree below.
    mutable std::atomic<bool> worldDirty_{true};
    // Made when the world matrix is first asked for, so objects that are only
    // moved (thousands under tweens) stay small.
    struct WorldCache;
    mutable std::unique_ptr<WorldCache> worldCache_;
};

}  // namespace eng
