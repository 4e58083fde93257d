#pragma once
// Builds objects from scene data (JSON). A scene file is {"objects": [...]};
// a template file is one object. An object:
//   {"name": "Bus", "active": true, "tag": "...", "layer": "Clickable Objects" | 8,
//    "position": [x,y,z], "euler": [x,y,z], "scale": [x,y,z],
//    "components": [{"type": "MeshRenderer", ...fields}],
//    "children": [...]}
// or {"template": "Prefabs/Folder/Name", ...overrides of name/active/transform}.
// References in component fields are paths: in a scene, from the scene root
// ("HUD/ui_Duit"); in a template, from the template's root ("." is the root).
// "prefab:Prefabs/Folder/Name" names a template.
#include <functional>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/SceneData.h"

namespace eng {

class GameObject;
class Component;
class Scene;
class Resources;

int layerFromName(const std::string& name);  // "Default" 0, "UI" 5, "Clickable Objects" 8
const char* layerName(int layer);

class SceneLoader {
public:
    explicit SceneLoader(Resources& res) : res_(res) {}

    // Every object first, then references, then awake and onEnable in creation order.
    void loadScene(Scene& scene, const Json& data);
    void loadSceneFile(Scene& scene, const std::string& assetName);  // "Scenes/MainScene"
    // The same a few objects at a time, so that a loading screen keeps drawing:
    // beginScene (data must outlive the build; the scene's lifecycle calls wait),
    // buildSome until it says true, finishScene (references). The scene's own
    // endLoad then runs awake and onEnable in file order.
    void beginScene(Scene& scene, const Json& data);
    // Builds up to count more objects; true once every object is built.
    bool buildSome(std::size_t count);
    void finishScene();
    std::size_t objectsBuilt() const { return built_; }
    // Objects of a scene's data, the children included (a template use counts one).
    static std::size_t countObjects(const Json& data);

    // One object tree outside any scene (for templates).
    std::shared_ptr<GameObject> buildDetached(const Json& data);

    // --- for Component::load
    GameObject* current() const { return current_; }
    Resources& resources() { return res_; }
    void ref(const Json& data, const char* key, GameObject*& field);
    void refList(const Json& data, const char* key, std::vector<GameObject*>& field);
    template <class T>
    void ref(const Json& data, const char* key, T*& field) {
        auto it = data.find(key);
        if (it == data.end() || it->is_null()) return;
        std::string path = it->get<std::string>();
        T** slot = &field;
        resolveLater(path, [slot](GameObject* o) {
            *slot = o ? o->template getComponent<T>() : nullptr;
            return *slot != nullptr;
        });
    }
    template <class T>
    void refList(const Json& data, const char* key, std::vector<T*>& field) {
        auto it = data.find(key);
        if (it == data.end()) return;
        field.assign(it->size(), nullptr);
        for (std::size_t i = 0; i < it->size(); ++i) {
            std::vector<T*>* list = &field;
            resolveLater((*it)[i].get<std::string>(), [list, i](GameObject* o) {
                (*list)[i] = o ? o->template getComponent<T>() : nullptr;
                return (*list)[i] != nullptr;
            });
        }
    }

private:
    // One object without its children.
    std::shared_ptr<GameObject> buildNode(const Json& data, Scene* scene, GameObject* parent);
    std::shared_ptr<GameObject> build(const Json& data, Scene* scene, GameObject* parent);
    void resolveLater(const std::string& path, std::function<bool(GameObject*)> assign);
    void resolveAll(GameObject* base);

    Resources& res_;
    GameObject* current_ = nullptr;
    struct Pending {
        std::string path;
        std::function<bool(GameObject*)> assign;
        std::string from;  // for error messages
    };
    std::vector<Pending> pending_;
    struct Work {
        const Json* data;
        GameObject* parent;
    };
    std::vector<Work> work_;  // objects still to build, the next one last
    Scene* scene_ = nullptr;
    std::size_t built_ = 0;
};

}  // namespace eng
