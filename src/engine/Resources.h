#pragma once
// Data of the game found by name under the assets folder: templates
// ("Prefabs/..."), text assets, images. Templates are built once, kept outside
// the scene (inactive), and copied into the scene with instantiate.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/SceneData.h"

namespace eng {

class GameObject;

// A data file that cannot be read or built, named by its path under the
// assets folder: "Prefabs/Foo/Bar.json: parse error at line 1, ...".
class AssetError : public std::runtime_error {
public:
    AssetError(const std::string& file, const std::string& message);
    const std::string& file() const { return file_; }

private:
    std::string file_;
};

// An RGBA image made by the game (generated art) or read from a file.
struct PixelImage {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;  // 0xAARRGGBB, row-major, top row first
    std::uint64_t version = 0;          // bumped when the pixels change
};

class Resources {
public:
    Resources();
    ~Resources();

    void setAssetsDir(std::filesystem::path dir) { assetsDir_ = std::move(dir); }
    const std::filesystem::path& assetsDir() const { return assetsDir_; }

    // "Prefabs/Folder/Name" (the file Prefabs/Folder/Name.json); nullptr when
    // absent. A file that does not build throws AssetError naming it (the
    // innermost one when a template uses another).
    GameObject* loadTemplate(const std::string& name);
    // Gives the parsed data of a template file read elsewhere (a background
    // load); its loadTemplate builds from it instead of reading the file.
    void provideTemplateData(const std::string& name, std::shared_ptr<const Json> data);
    bool hasTemplate(const std::string& name) const { return templates_.count(name) != 0; }
    // Every template of a folder, ordered by file name.
    std::vector<GameObject*> loadAllTemplates(const std::string& folder);

    // Deep copy of an object with its components and children; references that
    // point inside the copied tree follow into the copy. The copy is detached.
    static std::shared_ptr<GameObject> cloneTree(GameObject& original);
    // A copy placed in the running scene under parent (nullptr: a root).
    GameObject* instantiate(GameObject& original, GameObject* parent);

    // Text assets: "Folder/Name" (the file Folder/Name.txt or .json). file, when
    // given, gets the path found under the assets folder ("Folder/Name.json").
    std::optional<std::string> loadText(const std::string& name, std::string* file = nullptr) const;
    // Every text asset of a folder as (name without extension, text), ordered by name.
    std::vector<std::pair<std::string, std::string>> loadAllTexts(const std::string& folder) const;

    void registerImage(const std::string& name, PixelImage img);
    // Moves every image of other here (registered anew), leaving other without images.
    void takeImagesFrom(Resources& other);
    PixelImage* image(const std::string& name);

private:
    std::filesystem::path assetsDir_;
    std::shared_ptr<GameObject> templateRoot_;  // inactive holder of every template
    std::map<std::string, GameObject*> templates_;
    std::map<std::string, std::shared_ptr<const Json>> parsed_;  // provided, not built yet
    std::map<std::string, PixelImage> images_;
};

}  // namespace eng
