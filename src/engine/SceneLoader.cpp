/*
 * Turns JSON descriptions into trees of game objects in two phases. First each object is built and
 * its components load their fields, leaving references to other objects in a queue; once the whole
 * tree stands, resolveAll looks the queued paths up and fills the fields. A scene can be built in
 * one recursive call or in portions from an explicit stack, and both visit objects in the same
 * order. The portioned way must run beginScene, then buildSome until it returns true, then
 * finishScene.
 */
#include "engine/SceneLoader.h"

#include <fstream>
#include <stdexcept>

#include <spdlog/spdlog.h>

#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/Resources.h"
#include "engine/Scene.h"

namespace eng {

namespace {
struct LayerEntry {
    int number;
    const char* name;
};
constexpr LayerEntry kLayers[] = {
    {0, "Default"}, {1, "TransparentFX"},     {2, "Ignore Raycast"}, {4, "Water"},
    {5, "UI"},      {8, "Clickable Objects"}, {9, "Audience"},       {10, "Stage"},
};
constexpr const char* kTemplatePrefix = "prefab:";
}  // namespace

int layerFromName(const std::string& name) {
    for (auto& l : kLayers)
        if (name == l.name) return l.number;
    throw std::runtime_error("unknown layer \"" + name + "\"");
}

// Numbers without an entry, such as 3, give an empty string instead of an error, unlike an unknown
// name in layerFromName.
const char* layerName(int layer) {
    for (auto& l : kLayers)
        if (layer == l.number) return l.name;
    return "";
}

// A template does not depend on the tree being built, so its reference is assigned at once. A
// scene path may name an object that comes later in the data, so it has to wait for resolveAll.
void SceneLoader::resolveLater(const std::string& path, std::function<bool(GameObject*)> assign) {
    if (path.rfind(kTemplatePrefix, 0) == 0) {
        GameObject* t = res_.loadTemplate(path.substr(std::char_traits<char>::length(kTemplatePrefix)));
        if (!t) throw std::runtime_error("missing template \"" + path + "\"");
        if (!assign(t)) throw std::runtime_error("template \"" + path + "\" lacks the expected component");
        return;
    }
    // The owner's path is taken now because current_ will have moved on to other objects by the
    // time an error is reported.
    pending_.push_back({path, std::move(assign), current_ ? current_->path() : ""});
}

void SceneLoader::ref(const Json& data, const char* key, GameObject*& field) {
    auto it = data.find(key);
    if (it == data.end() || it->is_null()) return;
    // The field's address is kept until resolveAll runs, so the component that owns it must stay
    // alive and in place until then.
    GameObject** slot = &field;
    resolveLater(it->get<std::string>(), [slot](GameObject* o) {
        *slot = o;
        return o != nullptr;
    });
}

void SceneLoader::refList(const Json& data, const char* key, std::vector<GameObject*>& field) {
    auto it = data.find(key);
    if (it == data.end()) return;
    // Sized before any reference is queued, so each one writes its own index and the data's order
    // is kept. The list must not shrink before resolveAll.
    field.assign(it->size(), nullptr);
    for (std::size_t i = 0; i < it->size(); ++i) {
        std::vector<GameObject*>* list = &field;
        resolveLater((*it)[i].get<std::string>(), [list, i](GameObject* o) {
            (*list)[i] = o;
            return o != nullptr;
        });
    }
}

void SceneLoader::resolveAll(GameObject* base) {
    // The queue is emptied first, so a reference that fails and throws leaves none of this batch
    // behind for the next build.
    std::vector<Pending> list;
    list.swap(pending_);
    for (auto& p : list) {
        // A path that finds nothing hands null to assign, which returns false and so ends in the
        // error below.
        GameObject* target = (p.path == "." || p.path.empty()) ? base : base->find(p.path);
        if (!p.assign(target))
            throw std::runtime_error("\"" + p.from + "\": reference \"" + p.path +
                                     "\" names no object with the expected component");
    }
}

std::shared_ptr<GameObject> SceneLoader::buildNode(const Json& d, Scene* scene, GameObject* parent) {
    std::shared_ptr<GameObject> obj;
    if (auto t = d.find("template"); t != d.end()) {
        GameObject* tpl = res_.loadTemplate(t->get<std::string>());
        if (!tpl) throw std::runtime_error("missing template \"" + t->get<std::string>() + "\"");
        // The node gets its own copy, so the overrides below leave the shared template alone. The
        // copy is switched on whatever the template's state; only an "active" key in the data can
        // turn it off again.
        obj = Resources::cloneTree(*tpl);
        obj->setActive(true);
    } else {
        obj = std::make_shared<GameObject>();
    }
    if (auto n = d.find("name"); n != d.end()) obj->setName(n->get<std::string>());
    Vec3 v;
    // Keys are tested first because v is shared: without the test, a missing "scale" would take
    // over the euler or position values, and a template's own transform would be lost.
    if (d.contains("position")) {
        read(d, "position", v);
        obj->localPosition_ = v;
    }
    if (d.contains("euler")) {
        read(d, "euler", v);
        obj->setLocalEuler(v);
    }
    if (d.contains("scale")) {
        read(d, "scale", v);
        obj->setLocalScale(v);
    }
    if (auto l = d.find("layer"); l != d.end())
        obj->setLayer(l->is_string() ? layerFromName(l->get<std::string>()) : l->get<int>());
    if (auto tg = d.find("tag"); tg != d.end()) obj->setTag(tg->get<std::string>());
    // Set before the object is adopted, so it enters the scene with its final active state.
    if (auto a = d.find("active"); a != d.end()) obj->activeSelf_ = a->get<bool>();

    // Attach first so components see their object while loading.
    if (scene) {
        scene->adopt(obj, parent);
    } else if (parent) {
        // The parent owns the child through children_; the pointer back to the parent owns
        // nothing.
        obj->parent_ = parent;
        parent->children_.push_back(obj);
    }
    if (auto cs = d.find("components"); cs != d.end()) {
        for (auto& cd : *cs) {
            auto comp = ComponentRegistry::instance().create(cd.at("type").get<std::string>());
            Component* raw = obj->addComponent(std::move(comp));
            // Set before load, so the component already has its final enabled state while it reads
            // its fields.
            if (auto en = cd.find("enabled"); en != cd.end()) raw->enabled_ = en->get<bool>();
            // References queued during load take their owner's path from current_, so it must be
            // set before the call.
            current_ = obj.get();
            raw->load(cd, *this);
        }
    }
    return obj;
}

std::shared_ptr<GameObject> SceneLoader::build(const Json& d, Scene* scene, GameObject* parent) {
    auto obj = buildNode(d, scene, parent);
    // The parent is attached before its children are built, which gives a depth-first order with
    // parents first.
    if (auto ch = d.find("children"); ch != d.end())
        for (auto& c : *ch) build(c, scene, obj.get());
    return obj;
}

// Both ways out call endLoad, so the loading depth returns to its earlier value. If the caller has
// opened a beginLoad of its own, the scene stays in loading after this returns.
void SceneLoader::loadScene(Scene& scene, const Json& data) {
    scene.beginLoad();
    try {
        for (auto& o : data.at("objects")) build(o, &scene, nullptr);
        resolveAll(scene.sceneRoot());
    } catch (...) {
        scene.endLoad();
        throw;
    }
    scene.endLoad();
}

void SceneLoader::loadSceneFile(Scene& scene, const std::string& assetName) {
    std::string file;
    auto text = res_.loadText(assetName, &file);
    if (!text) throw std::runtime_error("scene \"" + assetName + "\" not found under " + res_.assetsDir().string());
    Json data;
    try {
        data = Json::parse(*text);
    } catch (const std::exception& e) {
        throw AssetError(file, e.what());
    }
    loadScene(scene, data);
}

namespace {
// Counts a node and everything below it: a node with two childless children gives 3. buildSome
// adds one to built_ for each such node, so the two numbers meet when the build is complete.
std::size_t countTree(const Json& d) {
    std::size_t n = 1;
    if (auto ch = d.find("children"); ch != d.end())
        for (auto& c : *ch) n += countTree(c);
    return n;
}
}  // namespace

std::size_t SceneLoader::countObjects(const Json& data) {
    std::size_t n = 0;
    if (auto os = data.find("objects"); os != data.end())
        for (auto& o : *os) n += countTree(o);
    return n;
}

void SceneLoader::beginScene(Scene& scene, const Json& data) {
    scene_ = &scene;
    scene.beginLoad();
    work_.clear();
    built_ = 0;
    const Json& objects = data.at("objects");
    // Reversed: the stack hands them out in file order, so awake keeps the file's order.
    for (auto it = objects.rbegin(); it != objects.rend(); ++it) work_.push_back({&*it, nullptr});
}

// For roots A (children B, C) and D, the stack starts as D, A. Taking A pushes C, then B, so the
// order is A, B, C, D, the same as in the recursive build. The stacked parent pointers stay usable
// because adopt has already put each parent in the scene.
bool SceneLoader::buildSome(std::size_t count) {
    for (std::size_t i = 0; i < count && !work_.empty(); ++i) {
        auto [d, parent] = work_.back();
        work_.pop_back();
        auto obj = buildNode(*d, scene_, parent);
        ++built_;
        if (auto ch = d->find("children"); ch != d->end())
            for (auto it = ch->rbegin(); it != ch->rend(); ++it) work_.push_back({&*it, obj.get()});
    }
    return work_.empty();
}

// Call only after buildSome has returned true: a path to an object not built yet would count as a
// missing reference and throw.
void SceneLoader::finishScene() {
    resolveAll(scene_->sceneRoot());
    scene_ = nullptr;
}

// Paths are looked up from this tree's own root, so a template can refer only to its own objects
// or to other templates.
std::shared_ptr<GameObject> SceneLoader::buildDetached(const Json& data) {
    auto obj = build(data, nullptr, nullptr);
    resolveAll(obj.get());
    return obj;
}

void Component::load(const Json& data, SceneLoader&) { (void)data; }

}  // namespace eng
