/*
 * Finds texts and templates by name under the assets folder and keeps images in memory. A template
 * is built once from JSON into an object tree, parked under an inactive root and cached by name;
 * instantiate copies that tree with cloneTree and hands the copy to the running scene, so it needs
 * a Runtime. Data handed over by provideTemplateData replaces the file read for one build.
 */
#include "engine/Resources.h"

#include "engine/AssetsLocation.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>

#include <spdlog/spdlog.h>

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/SceneLoader.h"
#include "engine/ui/RectTransform.h"

namespace eng {

namespace fs = std::filesystem;

namespace {

// The JSON reader starts its messages with a tag ("[json.exception.parse_error.101] "):
// beside the file's name, the rest says it.
std::string withoutJsonTag(const std::string& what) {
    if (what.rfind("[json.exception.", 0) == 0)
        if (std::size_t end = what.find("] "); end != std::string::npos) return what.substr(end + 2);
    return what;
}

}  // namespace

AssetError::AssetError(const std::string& file, const std::string& message)
    : std::runtime_error(file + ": " + withoutJsonTag(message)), file_(file) {}

Resources::Resources() : assetsDir_(defaultAssetsDir()), templateRoot_(std::make_shared<GameObject>("<templates>")) {
    templateRoot_->setActive(false);
}

Resources::~Resources() = default;

std::optional<std::string> Resources::loadText(const std::string& name, std::string* file) const {
    // The first candidate that is a regular file wins, so with both Name.txt and Name.json present
    // the .txt is returned.
    for (const char* ext : {"", ".txt", ".json"}) {
        fs::path p = assetsDir_ / (name + ext);
        if (fs::is_regular_file(p)) {
            if (file) *file = name + ext;
            std::ifstream in(p, std::ios::binary);
            std::ostringstream ss;
            ss << in.rdbuf();
            return ss.str();
        }
    }
    return std::nullopt;
}

std::vector<std::pair<std::string, std::string>> Resources::loadAllTexts(const std::string& folder) const {
    std::vector<std::pair<std::string, std::string>> out;
    fs::path dir = assetsDir_ / folder;
    if (!fs::is_directory(dir)) return out;
    std::vector<fs::path> files;
    for (auto& e : fs::directory_iterator(dir))
        if (e.is_regular_file()) files.push_back(e.path());
    // Directory iteration has no fixed order; sorting gives the same result on every run.
    std::sort(files.begin(), files.end());
    for (auto& f : files) {
        std::ifstream in(f, std::ios::binary);
        std::ostringstream ss;
        ss << in.rdbuf();
        // The stem drops the extension, so Name.txt and Name.json in one folder give two entries
        // called Name.
        out.emplace_back(f.stem().string(), ss.str());
    }
    return out;
}

GameObject* Resources::loadTemplate(const std::string& name) {
    if (auto it = templates_.find(name); it != templates_.end()) return it->second;
    std::string file = name + ".json";
    std::shared_ptr<const Json> data;
    if (auto p = parsed_.find(name); p != parsed_.end()) {
        // Provided data serves a single build. It leaves the map before building, so if the build
        // throws, the next call reads the file.
        data = std::move(p->second);
        parsed_.erase(p);
    }
    std::optional<std::string> text;
    if (!data) {
        text = loadText(name, &file);
        if (!text) return nullptr;
    }
    std::shared_ptr<GameObject> obj;
    try {
        SceneLoader loader(*this);
        obj = data ? loader.buildDetached(*data) : loader.buildDetached(Json::parse(*text));
    } catch (const AssetError&) {
        // This handler must stand before the one for std::exception, a base of AssetError, or the
        // inner error would be wrapped again under the outer file's name.
        throw;  // a template this one uses: that file is named already
    } catch (const std::exception& e) {
        throw AssetError(file, e.what());
    }
    obj->parent_ = templateRoot_.get();
    // The root's child list owns the template; templates_ holds just a raw pointer, valid as long
    // as the object stays on that list.
    templateRoot_->children_.push_back(obj);
    templates_[name] = obj.get();
    return obj.get();
}

void Resources::provideTemplateData(const std::string& name, std::shared_ptr<const Json> data) {
    // Data for a template already built is dropped, as the cached object would be served anyway.
    // For one not built yet, newer data replaces older.
    if (!templates_.count(name)) parsed_[name] = std::move(data);
}

std::vector<GameObject*> Resources::loadAllTemplates(const std::string& folder) {
    std::vector<GameObject*> out;
    fs::path dir = assetsDir_ / folder;
    if (!fs::is_directory(dir)) return out;
    std::vector<std::string> names;
    for (auto& e : fs::directory_iterator(dir))
        if (e.is_regular_file() && e.path().extension() == ".json")
            names.push_back(folder + "/" + e.path().stem().string());
    // Subfolders are not searched. The names are sorted before loading, so templates are also
    // built in that order; one that fails to build throws and ends the whole call.
    std::sort(names.begin(), names.end());
    for (auto& n : names)
        if (GameObject* t = loadTemplate(n)) out.push_back(t);
    return out;
}

namespace {

// Redirects references through the two maps of cloneTree. A reference to something outside the
// copied tree is in neither map and keeps its target, so copy and original share it.
struct Remap : RefVisitor {
    std::map<const GameObject*, GameObject*>& objs;
    std::map<const Component*, Component*>& comps;
    Remap(std::map<const GameObject*, GameObject*>& o, std::map<const Component*, Component*>& c) : objs(o), comps(c) {}
    void visitObject(GameObject*& ref) override {
        if (auto it = objs.find(ref); it != objs.end()) ref = it->second;
    }
    void visitComponent(Component*& ref) override {
        if (auto it = comps.find(ref); it != comps.end()) ref = it->second;
    }
};

}  // namespace

std::shared_ptr<GameObject> Resources::cloneTree(GameObject& original) {
    std::map<const GameObject*, GameObject*> objMap;
    std::map<const Component*, Component*> compMap;
    auto root = std::make_shared<GameObject>(original.name());
    // Build the object tree and copy every component.
    std::vector<std::pair<const GameObject*, GameObject*>> stack{{&original, root.get()}};
    while (!stack.empty()) {
        auto [src, dst] = stack.back();
        stack.pop_back();
        objMap[src] = dst;
        dst->tag_ = src->tag_;
        dst->layer_ = src->layer_;
        dst->activeSelf_ = src->activeSelf_;
        dst->localPosition_ = src->localPosition_;
        dst->localEuler_ = src->localEuler_;
        dst->localScale_ = src->localScale_;
        for (auto& c : src->components_) {
            if (c->destroyed_) continue;
            auto copy = c->clone();
            // The copy must point at its new owner, not at the object it was cloned from.
            copy->gameObject_ = dst;
            copy->enabled_ = c->enabled_;
            compMap[c.get()] = copy.get();
            // rect_ is a shortcut to the RectTransform among the components, so it has to name the
            // copy's own.
            if (auto* r = dynamic_cast<RectTransform*>(copy.get())) dst->rect_ = r;
            dst->components_.push_back(std::move(copy));
        }
        for (auto& ch : src->children_) {
            if (ch->destroyed_) continue;
            auto cc = std::make_shared<GameObject>(ch->name());
            cc->parent_ = dst;
            dst->children_.push_back(cc);
            stack.push_back({ch.get(), cc.get()});
        }
    }
    // Children were pushed in order but visited in reverse; order is kept by the vectors.
    Remap remap(objMap, compMap);
    // References are redirected in a second pass because a component may point at an object or
    // component copied after it; only now are both maps complete.
    for (auto& [src, dst] : objMap)
        for (auto& c : dst->components_) c->visitRefs(remap);
    return root;
}

GameObject* Resources::instantiate(GameObject& original, GameObject* parent) {
    auto copy = cloneTree(original);
    copy->activeSelf_ = original.activeSelf();
    // The copy is complete before it enters the scene. If it is active there and no load is open,
    // its awake and onEnable run before this returns.
    return Runtime::get().scene().adopt(std::move(copy), parent);
}

void Resources::registerImage(const std::string& name, PixelImage img) {
    auto& slot = images_[name];
    // The count goes on from the slot, whatever version img carries: a new name gets 1, and
    // replacing an image at version 3 gives 4. It is read before the assignment below overwrites
    // it.
    std::uint64_t v = slot.version + 1;
    slot = std::move(img);
    slot.version = v;
}

void Resources::takeImagesFrom(Resources& other) {
    for (auto& [name, img] : other.images_) registerImage(name, std::move(img));
    other.images_.clear();
}

PixelImage* Resources::image(const std::string& name) {
    auto it = images_.find(name);
    return it == images_.end() ? nullptr : &it->second;
}

}  // namespace eng
