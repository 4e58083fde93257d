// Text lookup: every text asset of Localization/Assets is a JSON object
// {"key": ["Indonesian", "English"]}; the first file (by name) that has a key wins.
#include "game/localisation/LEManager.h"

#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

#include "engine/PrefStore.h"
#include "engine/Resources.h"
#include "engine/Runtime.h"

namespace game {

LEManager* LEManager::instance = nullptr;

namespace {

using TextMap = std::map<std::string, std::vector<std::string>>;

void readTexts(TextMap& out) {
    out.clear();
    if (!eng::Runtime::exists()) return;
    for (const auto& [name, body] : eng::Runtime::get().resources().loadAllTexts("Localization/Assets")) {
        nlohmann::json doc = nlohmann::json::parse(body, nullptr, false);
        if (doc.is_discarded() || !doc.is_object()) {
            spdlog::warn("Localisation file {} is not a JSON object; skipped", name);
            continue;
        }
        for (auto it = doc.begin(); it != doc.end(); ++it) {
            if (out.count(it.key())) continue;
            std::vector<std::string> perLanguage;
            if (it->is_array()) {
                for (const auto& e : *it) perLanguage.push_back(e.is_string() ? e.get<std::string>() : std::string());
            } else {
                spdlog::warn("Localisation key {} in {} is not a list of texts; skipped", it.key(), name);
                continue;
            }
            out.emplace(it.key(), std::move(perLanguage));
        }
    }
}

int storedLanguage() {
    if (!eng::Runtime::exists() || !eng::Runtime::get().hasPrefs()) return 0;
    // Absent or 0 is Indonesian; any other number English.
    return eng::Runtime::get().prefs().getInt("LintParLangID", 0) == 0 ? 0 : 1;
}

std::optional<std::string> findIn(const TextMap& texts, const std::string& key, int language) {
    auto it = texts.find(key);
    if (it == texts.end()) return std::nullopt;
    if (language < 0 || language >= static_cast<int>(it->second.size())) return std::string();
    return it->second[static_cast<std::size_t>(language)];
}

// Texts for lookups made while no LEManager is in the scene; reloaded when the
// assets folder changes (a test with its own folder).
const TextMap& fallbackTexts() {
    static TextMap texts;
    static std::string loadedFrom;
    static bool loaded = false;
    if (!eng::Runtime::exists()) return texts;
    const std::string dir = eng::Runtime::get().resources().assetsDir().string();
    if (!loaded || dir != loadedFrom) {
        readTexts(texts);
        loadedFrom = dir;
        loaded = true;
    }
    return texts;
}

}  // namespace

void LEManager::awake() {
    instance = this;
    loadTexts();
}

void LEManager::loadTexts() {
    readTexts(texts_);
    language = storedLanguage();
    spdlog::info("Localisation: {} texts, language {}", texts_.size(), language);
}

std::optional<std::string> LEManager::find(const std::string& key) const { return findIn(texts_, key, language); }

std::string LEManager::GetLocString(const std::string& key) const {
    auto t = find(key);
    return t ? *t : key;
}

std::optional<std::string> LEManager::lookup(const std::string& key) {
    if (instance) return instance->find(key);
    return findIn(fallbackTexts(), key, storedLanguage());
}

std::string LEManager::text(const std::string& key) {
    auto t = lookup(key);
    return t ? *t : key;
}

}  // namespace game
