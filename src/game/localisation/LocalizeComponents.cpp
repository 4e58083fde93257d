/*
 * Makes scene objects show the variant that fits the player's language. The four switches work by
 * number: refresh() runs when the component is enabled, reads the stored language number afresh
 * and uses it as an index, so a change of language reaches them at the next refresh. LocalizeText
 * works by key instead: apply() asks LEManager for the text, and runs both on enabling and through
 * a language listener. That listener holds the component's address, so each instance registers and
 * removes its own.
 */
#include "game/localisation/LocalizeComponents.h"

#include <set>
#include <utility>

#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

#include "engine/GameObject.h"
#include "engine/PrefStore.h"
#include "engine/Runtime.h"
#include "engine/SceneLoader.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Graphic.h"
#include "game/localisation/LEManager.h"
#include "game/persistence/StoreKeys.h"

namespace game {

namespace {

// Entry n of a list, or null (logged) when the list has no such entry.
template <class T>
const T* entry(const std::vector<T>& list, int n, const char* what, const eng::GameObject* obj) {
    // The pointer leads into the list itself, so it holds only while the list is unchanged. With
    // two entries, n = 2 or n = -1 gives null.
    if (n >= 0 && n < static_cast<int>(list.size())) return &list[static_cast<std::size_t>(n)];
    spdlog::warn("{} on {}: no entry {} among {}", what, obj ? obj->name() : "?", n, list.size());
    return nullptr;
}

}  // namespace

int storedLanguageNumber() {
    eng::PrefStore* prefs = eng::Runtime::currentPrefs();
    return prefs ? prefs->getInt(keys::kLanguage, 0) : 0;
}

// --- LocalizeGOChild

void LocalizeGOChild::refresh() {
    ID = storedLanguageNumber();
    eng::GameObject* self = gameObject();
    if (!self) return;
    // A number with no matching child turns them all off: with two children and ID 3, neither is
    // active.
    for (std::size_t i = 0; i < self->childCount(); ++i) self->child(i)->setActive(static_cast<int>(i) == ID);
}

void LocalizeGOChild::load(const nlohmann::json& data, eng::SceneLoader&) { eng::read(data, "ID", ID); }

// --- LocalizeImage

void LocalizeImage::refresh() {
    ID = storedLanguageNumber();
    if (!targetImage) return;
    // Without an entry for the number the image keeps the sprite it has.
    if (const std::string* s = entry(localizedImages, ID, kTypeName, gameObject())) targetImage->sprite = *s;
}

void LocalizeImage::load(const nlohmann::json& data, eng::SceneLoader& loader) {
    loader.ref(data, "targetImage", targetImage);
    eng::read(data, "localizedImages", localizedImages);
    eng::read(data, "ID", ID);
}

void LocalizeImage::visitRefs(eng::RefVisitor& v) { v(targetImage); }

// --- LocalizeTexture

void LocalizeTexture::refresh() {
    ID = storedLanguageNumber();
    auto* mr = gameObject() ? gameObject()->getComponent<eng::MeshRenderer>() : nullptr;
    if (!mr) return;
    if (const std::string* t = entry(localizedTextures, ID, kTypeName, gameObject())) mr->material.mainTexture = *t;
}

void LocalizeTexture::load(const nlohmann::json& data, eng::SceneLoader&) {
    eng::read(data, "localizedTextures", localizedTextures);
    eng::read(data, "ID", ID);
}

// --- LocalizeURL

void LocalizeURL::refresh() {
    ID = storedLanguageNumber();
    // Without an entry localizedURL keeps its value, at first the one from the scene data.
    if (const std::string* u = entry(localizedURLList, ID, kTypeName, gameObject())) localizedURL = *u;
}

void LocalizeURL::load(const nlohmann::json& data, eng::SceneLoader&) {
    eng::read(data, "localizedURL", localizedURL);
    eng::read(data, "localizedURLList", localizedURLList);
    eng::read(data, "ID", ID);
}

// --- LocalizeText

void LocalizeText::apply() {
    if (!gameObject()) return;  // not attached yet
    auto* t = gameObject()->getComponent<eng::Text>();
    const int lang = LEManager::currentLanguage();
    auto text = LEManager::lookup(key);
    if (t && text) {
        t->text = *text;
        return;
    }
    // Many labels share a key: one line per key and language is enough.
    static std::set<std::pair<std::string, int>> warned;
    // The set is shared by all instances, and insert() reports false for a pair already in it.
    if (!warned.insert({key, lang}).second) return;
    if (!t) spdlog::warn("LocalizeText \"{}\" on {}: no Text on the object", key, gameObject()->path());
    else
        spdlog::warn("LocalizeText: no text for \"{}\" in language {}; {} keeps its scene text", key, lang,
                     gameObject()->path());
}

LocalizeText::LocalizeText() : listener_(LEManager::addLanguageListener([this](int) { apply(); })) {}

// Copying listener_ would make the copy's destructor remove the original's listener, so the copy
// registers its own.
LocalizeText::LocalizeText(const LocalizeText& o)
    : ComponentT(o), key(o.key), listener_(LEManager::addLanguageListener([this](int) { apply(); })) {}

LocalizeText::~LocalizeText() { LEManager::removeLanguageListener(listener_); }

void LocalizeText::onDestroy() {
    LEManager::removeLanguageListener(listener_);
    // The id is cleared so that the destructor, which runs later, does not name a listener already
    // removed.
    listener_ = 0;
}

void LocalizeText::load(const nlohmann::json& data, eng::SceneLoader&) { eng::read(data, "key", key); }

}  // namespace game
