#pragma once
// Scene components that follow the language. The four Localize* switches pick
// entry n of their list, n being the number stored under "LintParLangID" (0
// when absent); each keeps n in ID and applies it when its object is enabled.
// LocalizeText fills the Text on its object from a key and follows every
// change of the language.
#include <cstddef>
#include <string>
#include <vector>

#include "engine/Component.h"

namespace eng {
class Image;
}

namespace game {

// The stored language number, not normalised: the switches index by it.
int storedLanguageNumber();

// Child i of the object is active exactly when i == n.
class LocalizeGOChild : public eng::ComponentT<LocalizeGOChild> {
public:
    static constexpr const char* kTypeName = "LocalizeGOChild";
    int ID = 0;

    void refresh();
    void onEnable() override { refresh(); }
    void load(const nlohmann::json& data, eng::SceneLoader& loader) override;
};

// targetImage shows sprite n of localizedImages.
class LocalizeImage : public eng::ComponentT<LocalizeImage> {
public:
    static constexpr const char* kTypeName = "LocalizeImage";
    eng::Image* targetImage = nullptr;
    std::vector<std::string> localizedImages;  // sprite names
    int ID = 0;

    void refresh();
    void onEnable() override { refresh(); }
    void load(const nlohmann::json& data, eng::SceneLoader& loader) override;
    void visitRefs(eng::RefVisitor& v) override;
};

// The main texture of the object's MeshRenderer becomes texture n of localizedTextures.
class LocalizeTexture : public eng::ComponentT<LocalizeTexture> {
public:
    static constexpr const char* kTypeName = "LocalizeTexture";
    std::vector<std::string> localizedTextures;  // texture (image) names
    int ID = 0;

    void refresh();
    void onEnable() override { refresh(); }
    void load(const nlohmann::json& data, eng::SceneLoader& loader) override;
};

// localizedURL becomes address n of localizedURLList.
class LocalizeURL : public eng::ComponentT<LocalizeURL> {
public:
    static constexpr const char* kTypeName = "LocalizeURL";
    std::string localizedURL;
    std::vector<std::string> localizedURLList;
    int ID = 0;

    void refresh();
    void onEnable() override { refresh(); }
    void load(const nlohmann::json& data, eng::SceneLoader& loader) override;
};

// Scene data: {"type": "LocalizeText", "key": "<key>"} next to a Text. It
// listens to the language for its whole life, so that a closed popup's labels
// are already right when it opens (and when a script reads them).
class LocalizeText : public eng::ComponentT<LocalizeText> {
public:
    static constexpr const char* kTypeName = "LocalizeText";
    std::string key;

    LocalizeText();
    LocalizeText(const LocalizeText& o);  // a copy listens on its own
    ~LocalizeText() override;

    // Puts the key's text of the current language on the object's Text; a key
    // without a text leaves the Text as it is (logged once per key and language).
    void apply();
    void onEnable() override { apply(); }
    void onDestroy() override;
    void load(const nlohmann::json& data, eng::SceneLoader& loader) override;

private:
    std::size_t listener_ = 0;
};

}  // namespace game
