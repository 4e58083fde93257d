// Text lookup: every text asset of Localization/Assets is a JSON object
// {"key": ["Indonesian", "English"]}; the first file (by name) that has a key wins.
#include "game/localisation/LEManager.h"
#include "game/localisation/TextFile.h"
#include "game/persistence/StoreKeys.h"

#include <spdlog/spdlog.h>

#include "engine/PrefStore.h"
#include "engine/Resources.h"
#include "engine/Runtime.h"

namespace game {

LEManager* LEManager::live_ = nullptr;

namespace {

void readTexts(TextMap& out) {
    out.clear();
    if (!eng::Runtime::exists()) return;
    for (const auto& [name, body] : eng::Runtime::get().resources().loadAllTexts("Localization/Assets"))
        addTextFile(body, name, out);
}

// An empty entry, or none at all, is "no text in this language": no fallback
// to the other language.
std::optional<std::string> findIn(const TextMap& texts, const std::string& key, int language) {
    auto it = texts.find(key);
    if (it == texts.end()) return std::nullopt;
    if (language < 0 || language >= static_cast<int>(it->second.size())) return std::nullopt;
    const std::string& t = it->second[static_cast<std::size_t>(language)];
    if (t.empty()) return std::nullopt;
    return t;
}

// Texts for lookups made while no LEManager is in the scene; read again when
// the assets folder changes (a test with its own folder).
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

struct Listeners {
    std::map<std::size_t, LEManager::LanguageListener> fns;
    std::size_t next = 1;
};
Listeners& listeners() {
    static Listeners l;
    return l;
}

}  // namespace

void LEManager::awake() {
    if (live_ && live_ != this) {
        spdlog::warn("A second LEManager on {}; it removes its object", gameObject()->name());
        if (eng::Runtime::exists()) eng::Runtime::get().scene().destroy(gameObject());
        return;
    }
    live_ = this;
    loadTexts();
}

void LEManager::onDestroy() {
    if (live_ == this) live_ = nullptr;
}

void LEManager::loadTexts() {
    readTexts(texts_);
    language_ = storedLanguage();
    spdlog::info("Localisation: {} texts, language {}", texts_.size(), language_);
}

int LEManager::storedLanguage() {
    eng::PrefStore* prefs = eng::Runtime::currentPrefs();
    return !prefs || prefs->getInt(keys::kLanguage, 0) == 0 ? kIndonesian : kEnglish;
}

int LEManager::currentLanguage() { return live_ ? live_->language_ : storedLanguage(); }

void LEManager::setLanguage(int lang) {
    const int next = lang == kIndonesian ? kIndonesian : kEnglish;
    if (next == language_) return;
    language_ = next;
    spdlog::info("Localisation: language {}", language_);
    // A listener may remove others (a label that disables its neighbours): each
    // is looked up again right before its call.
    std::vector<std::size_t> handles;
    for (const auto& [h, fn] : listeners().fns) handles.push_back(h);
    for (std::size_t h : handles) {
        auto it = listeners().fns.find(h);
        if (it == listeners().fns.end()) continue;
        LanguageListener fn = it->second;  // the listener may remove itself while it runs
        fn(language_);
    }
}

std::size_t LEManager::addLanguageListener(LanguageListener fn) {
    const std::size_t h = listeners().next++;
    listeners().fns.emplace(h, std::move(fn));
    return h;
}

void LEManager::removeLanguageListener(std::size_t handle) { listeners().fns.erase(handle); }

std::optional<std::string> LEManager::find(const std::string& key) const { return findIn(texts_, key, language_); }

std::string LEManager::GetLocString(const std::string& id) const { return find(id).value_or(std::string()); }

std::optional<std::string> LEManager::lookup(const std::string& key) {
    if (live_) return live_->find(key);
    return findIn(fallbackTexts(), key, storedLanguage());
}

std::string LEManager::text(const std::string& key) { return lookup(key).value_or(std::string()); }

}  // namespace game
