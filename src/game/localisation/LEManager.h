#pragma once
// Text lookup by key in the current language (0 Indonesian, 1 English, stored
// under "LintParLangID"). Texts are data: every file of
// assets/Localization/Assets holds {"key": ["Indonesian", "English"], ...};
// the first file that has a key wins. An unknown key shows as itself.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/Component.h"

namespace game {

class LEManager : public eng::ComponentT<LEManager> {
public:
    static constexpr const char* kTypeName = "LEManager";
    static LEManager* instance;

    int language = 0;

    std::string GetLocString(const std::string& key) const;
    // Works with or without the component in the scene (tests, early start-up).
    static std::string text(const std::string& key);
    // The text of a key in the current language, or nullopt when there is none
    // (for callers that keep their own text unless a localised one exists).
    static std::optional<std::string> lookup(const std::string& key);
    std::optional<std::string> find(const std::string& key) const;

    void loadTexts();

    void awake() override;
    void onDestroy() override { if (instance == this) instance = nullptr; }

private:
    std::map<std::string, std::vector<std::string>> texts_;
};

}  // namespace game
