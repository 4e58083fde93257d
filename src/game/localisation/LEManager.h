#pragma once
// Text lookup by key in the current language (0 Indonesian, 1 English; the
// player's choice is stored under "LintParLangID"). Texts are data: every file
// of assets/Localization/Assets holds {"key": ["Indonesian", "English"], ...};
// files are read in name order and the first file that has a key wins. A key
// without a text in the current language reads as the empty string.
#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/Component.h"

namespace game {

class LEManager : public eng::ComponentT<LEManager> {
public:
    static constexpr const char* kTypeName = "LEManager";
    static constexpr int kIndonesian = 0;
    static constexpr int kEnglish = 1;
    // The live manager, the first to wake (a second LEManager removes its own
    // object); the lookups below read it. Other components reach the scene's
    // manager through the scene context.
    static const LEManager* live() { return live_; }

    // The text of a key in the current language; "" when the key is unknown or
    // has no text in that language.
    std::string GetLocString(const std::string& id) const;
    std::optional<std::string> find(const std::string& key) const;

    // Works with or without the component in the scene (tests, early start-up):
    // without one the texts are read once from the assets and the language is
    // the stored number.
    static std::string text(const std::string& key);
    // As text(), but nullopt when there is no text (for callers that keep their
    // own text unless a localised one exists).
    static std::optional<std::string> lookup(const std::string& key);

    // --- the current language
    int language() const { return language_; }
    // Sets it (any non-zero value is English); a different language tells the
    // listeners after it has changed.
    void setLanguage(int lang);
    // The live instance's language, else the stored one.
    static int currentLanguage();
    // The language the stored number selects: absent or 0 Indonesian, else English.
    static int storedLanguage();

    // --- the language-changed event (static, so that listeners need no instance)
    using LanguageListener = std::function<void(int language)>;
    static std::size_t addLanguageListener(LanguageListener fn);  // returns a handle, never 0
    static void removeLanguageListener(std::size_t handle);

    // Reads every text asset again (and the stored language).
    void loadTexts();
    std::size_t textCount() const { return texts_.size(); }

    void awake() override;
    void onDestroy() override;

private:
    static LEManager* live_;
    std::map<std::string, std::vector<std::string>> texts_;
    int language_ = kIndonesian;
};

}  // namespace game
