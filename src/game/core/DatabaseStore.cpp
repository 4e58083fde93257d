// The local store's save and load routines: currencies with the save document,
// options, drummer timers, the clock, the unlock lists, and the bundle on quit.
#include <cmath>
#include <optional>
#include <string>

#include <spdlog/spdlog.h>

#include "engine/Clock.h"
#include "engine/Numeric.h"
#include "engine/PrefStore.h"
#include "engine/Runtime.h"
#include "game/core/DatabaseScript.h"
#include "game/core/GameScene.h"
#include "game/core/MainScript.h"
#include "game/core/SaveDocumentText.h"
#include "game/events/MiniGameManager.h"
#include "game/persistence/StoreKeys.h"
#include "game/stage/BusScript.h"
#include "game/stage/CharacterScript.h"
#include "game/ui/UIManager.h"

namespace game {

namespace {

// Timers go into the store as whole numbers because loadDataWait reads each entry back with
// parseInt32; the fraction of a second is given up.
long long wholeSeconds(float t) { return static_cast<long long>(eng::num::roundHalfEven(t)); }

}  // namespace

// The divisor means 600 million clock ticks to a minute, ten million to a second. Dividing as
// double keeps the fraction of a minute.
double DatabaseScript::nowInMinutes() {
    return static_cast<double>(eng::Runtime::get().clock().nowLocalTicks()) / 600'000'000.0;
}

// Writes both amounts twice, under their own keys and as text fields of the save document, so that
// loadDataGold can fall back on the document when a key's text does not read. It does not flush;
// saveDataTime does. Without a store nothing changes, the saved copies included.
void DatabaseScript::saveDataGold() {
    eng::PrefStore* prefs = eng::Runtime::currentPrefs();
    if (!prefs) return;
    // A document of another kind, such as an array, would throw when indexed by a field name, so
    // it is replaced by an empty object first.
    if (!JSONSaveFile.is_object()) JSONSaveFile = nlohmann::json::object();
    const std::string g = eng::num::formatInt(gold);
    const std::string s = eng::num::formatInt(stars);
    prefs->setString(keys::kGold, g);
    JSONSaveFile["LintDG"] = g;
    prefs->setString(keys::kStars, s);
    JSONSaveFile["LintDStr"] = s;
    // The text is made after both fields are set, so the stored document carries the same amounts
    // as the two keys.
    std::string doc = compactDocumentText(JSONSaveFile);
    prefs->setString(keys::kSaveDataJson, doc);
    // The saved copies are what saveDataGoldIfChanged compares with. They are updated last, once
    // the store has been given all three texts.
    savedGold_ = gold;
    savedStars_ = stars;
    savedDocument_ = std::move(doc);
}

// The amounts are compared first because that is cheap; the document is turned into text only when
// neither has changed.
void DatabaseScript::saveDataGoldIfChanged() {
    if (gold != savedGold_ || stars != savedStars_) {
        saveDataGold();
        return;
    }
    // The document also changes on its own (unlock lists, upgrade records).
    if (!JSONSaveFile.is_object()) JSONSaveFile = nlohmann::json::object();
    // Nothing marks the document as changed, so its whole text is rebuilt and compared. An equal
    // text ends the call without a write.
    std::string doc = compactDocumentText(JSONSaveFile);
    if (doc == savedDocument_) return;
    if (eng::PrefStore* prefs = eng::Runtime::currentPrefs()) prefs->setString(keys::kSaveDataJson, doc);
    savedDocument_ = std::move(doc);
}

// Gives a field only when the document is an object, has the field and holds text there. A field
// holding the number 5 gives nullopt, one holding "5" gives that text.
std::optional<std::string> DatabaseScript::documentText(const std::string& field) const {
    if (!JSONSaveFile.is_object()) return std::nullopt;
    const auto it = JSONSaveFile.find(field);
    if (it == JSONSaveFile.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

namespace {

// A stored amount that does not read (junk, or beyond its type) is taken from the save
// document's copy when that one reads; otherwise the amount keeps its value. True when
// the document's copy was used.
template <class Int, class Parse>
bool loadAmount(eng::PrefStore& prefs, const DatabaseScript& db, const char* key, const char* field, const char* what,
                Int& amount, Parse parse) {
    // With no key the amount keeps its value, even if the document has a copy. The false result
    // tells loadDataGold that nothing needs writing back.
    if (!prefs.hasKey(key)) return false;
    const std::string text = prefs.getString(key);
    if (auto v = parse(text)) {
        amount = *v;
        return false;
    }
    const std::optional<std::string> copy = db.documentText(field);
    // A missing copy and a copy that does not parse both leave v empty, so they share the warning
    // below.
    if (auto v = copy ? parse(*copy) : std::nullopt) {
        spdlog::warn("Stored {} \"{}\" cannot be read; the save document's {} is used", what, text, *v);
        amount = *v;
        return true;
    }
    spdlog::warn("Stored {} \"{}\" cannot be read, nor the save document's copy; keeping {}", what, text, amount);
    return false;
}

}  // namespace

// Takes each amount from its key, else from the document. If the gold text is junk and the
// document's "LintDG" holds "500", gold becomes 500 and the final save writes "500" back under the
// key. When neither copy reads, the unreadable text alone does not cause a save.
void DatabaseScript::loadDataGold() {
    eng::PrefStore* prefs = eng::Runtime::currentPrefs();
    if (!prefs) return;
    const bool goldFromDocument = loadAmount(*prefs, *this, keys::kGold, "LintDG", "gold", gold, eng::num::parseInt64);
    // Both results are held in variables before they are tested: calling loadAmount inside the ||
    // below would skip the stars whenever gold came from the document. Stars parse as 32-bit, so a
    // larger number counts as unreadable.
    const bool starsFromDocument =
        loadAmount(*prefs, *this, keys::kStars, "LintDStr", "stars", stars, eng::num::parseInt32);
    // The loaded amounts become the saved ones, so the next saveDataGoldIfChanged does not take
    // them for a change.
    savedGold_ = gold;
    savedStars_ = stars;
    // The readable copy goes back into the store in place of the unreadable text.
    if (goldFromDocument || starsFromDocument) saveDataGold();
}

// Stores the four switches by position, without names. The order here must match the pointer array
// in loadDataOption, or a switch would load into another one's place.
void DatabaseScript::saveDataOption() {
    eng::PrefStore* prefs = eng::Runtime::currentPrefs();
    if (!prefs) return;
    const UIManager& ui = GameScene::get().ui;
    std::string text;
    for (float v : {ui.musicMute, ui.soundMute, ui.vibrateMute, ui.vfxMute}) {
        // The separator goes before each entry but the first, so four switches give three
        // separators and no trailing one.
        if (!text.empty()) text += "; ";
        text += eng::num::formatFloat(v);
    }
    prefs->setString(keys::kOptions, text);
}

void DatabaseScript::loadDataOption() {
    eng::PrefStore* prefs = eng::Runtime::currentPrefs();
    if (!prefs || !prefs->hasKey(keys::kOptions)) return;
    UIManager& ui = GameScene::get().ui;
    const std::string text = prefs->getString(keys::kOptions);
    const auto entries = eng::num::splitEntries(text);
    float* options[] = {&ui.musicMute, &ui.soundMute, &ui.vibrateMute, &ui.vfxMute};
    // Three entries count as complete, since that is the older form; fewer mark the text as bad.
    bool bad = entries.size() < 3;
    for (std::size_t i = 0; i < 4 && i < entries.size(); ++i) {
        // Each entry is judged alone: if the second does not parse, the third and fourth are still
        // read.
        if (auto v = eng::num::parseInt32(entries[i])) *options[i] = static_cast<float>(*v);
        else bad = true;
    }
    // Texts written before the effects switch existed hold three entries.
    if (entries.size() < 4) ui.vfxMute = 0;
    if (bad) spdlog::warn("Stored options \"{}\" are incomplete; unread switches keep their values", text);
    // The refreshes follow the loop and the default for the effects switch, and run even when some
    // entries were bad.
    ui.refreshSoundsOption();
    ui.refreshToggleOption();
}

// The three timers are stored by position, in the order of the pointer array in loadDataWait; a
// change to one order must be made in both.
void DatabaseScript::saveDataWait() {
    eng::PrefStore* prefs = eng::Runtime::currentPrefs();
    if (!prefs) return;
    const MainScript& hub = GameScene::get().hub;
    prefs->setString(keys::kDrummerTimers, eng::num::formatRecord({wholeSeconds(hub.timerWaitTukangKendang),
                                                                   wholeSeconds(hub.timerWaitMasKendangAd),
                                                                   wholeSeconds(hub.timerActiveTukangKendang)}));
}

// All three entries are expected here; a shorter text is logged as incomplete, but the entries it
// does have are used. Entries past the third are ignored.
void DatabaseScript::loadDataWait() {
    eng::PrefStore* prefs = eng::Runtime::currentPrefs();
    if (!prefs || !prefs->hasKey(keys::kDrummerTimers)) return;
    MainScript& hub = GameScene::get().hub;
    const std::string text = prefs->getString(keys::kDrummerTimers);
    const auto entries = eng::num::splitEntries(text);
    float* timers[] = {&hub.timerWaitTukangKendang, &hub.timerWaitMasKendangAd, &hub.timerActiveTukangKendang};
    bool bad = entries.size() < 3;
    for (std::size_t i = 0; i < 3 && i < entries.size(); ++i) {
        if (auto v = eng::num::parseInt32(entries[i])) *timers[i] = static_cast<float>(*v);
        else bad = true;
    }
    if (bad) spdlog::warn("Stored drummer timers \"{}\" are incomplete; unread timers keep their values", text);
}

// Sets the clock before the flush, so the flush carries it together with whatever other routines
// have put into the store.
void DatabaseScript::saveDataTime() {
    eng::PrefStore* prefs = eng::Runtime::currentPrefs();
    if (!prefs) return;
    prefs->setString(keys::kClock, eng::num::formatDouble(nowInMinutes(), 15));
    // A failure is logged once by the store; the interface shows it until a save works again.
    prefs->flush();
    // Comes after the flush, so the interface is told how this save went.
    GameScene::get().ui.noteSaveResult(*prefs);
}

// Returns the stored minutes and changes no state. With no usable text it returns the present
// time, so a caller that subtracts the result from now gets about zero minutes.
double DatabaseScript::loadDataTime() {
    eng::PrefStore* prefs = eng::Runtime::currentPrefs();
    if (prefs && prefs->hasKey(keys::kClock)) {
        const std::string text = prefs->getString(keys::kClock);
        if (auto v = eng::num::parseDouble(text)) return *v;
        spdlog::warn("Stored clock \"{}\" is not a number; no time has passed", text);
    }
    return nowInMinutes();
}

namespace {

// Gives one flag per list position. A null object or one without the component counts as locked
// instead of being skipped, since applyUnlockFlags matches flags to objects by position.
template <class Script>
std::vector<bool> unlockFlags(const std::vector<eng::GameObject*>& objects) {
    std::vector<bool> flags;
    flags.reserve(objects.size());
    for (eng::GameObject* o : objects) {
        const Script* s = o ? o->getComponent<Script>() : nullptr;
        flags.push_back(s && s->isUnlocked);
    }
    return flags;
}

// An entry unlocks its object when it contains a '1', so spaces around the digit do no harm. An
// entry without one clears the flag, which means a stored list can also lock an object.
template <class Script>
void applyUnlockFlags(const std::string& key, const std::string& text, const std::vector<eng::GameObject*>& objects) {
    const auto entries = eng::num::splitEntries(text);
    // Entries beyond the list are ignored; objects beyond the entries keep their flag.
    for (std::size_t i = 0; i < objects.size() && i < entries.size(); ++i)
        if (Script* s = objects[i] ? objects[i]->getComponent<Script>() : nullptr)
            s->isUnlocked = entries[i].find('1') != std::string_view::npos;
    if (entries.size() < objects.size())
        spdlog::info("{} lists {} of {} entries; the rest keep their flags", key, entries.size(), objects.size());
}

// Positions counted from 0, so they name the fifth entry of mainCharArray and the fourth of
// mainStageArray. Reordering either list changes what is always owned.
constexpr std::size_t kAlwaysOwnedPerformer = 4, kAlwaysOwnedStage = 3;

// A list too short for the index, a null object or a missing component is passed over.
template <class Script>
void ownAlways(const std::vector<eng::GameObject*>& objects, std::size_t index) {
    if (index >= objects.size() || !objects[index]) return;
    if (Script* s = objects[index]->getComponent<Script>()) s->isUnlocked = true;
}

}  // namespace

// Writes the unlock state to the store and to the document in memory. The document's own text is
// not stored here; the next saveDataGold or saveDataGoldIfChanged does that.
void DatabaseScript::saveDataIAP() {
    eng::PrefStore* prefs = eng::Runtime::currentPrefs();
    if (!prefs) return;
    const MainScript& hub = GameScene::get().hub;
    if (!JSONSaveFile.is_object()) JSONSaveFile = nlohmann::json::object();
    // Only an active object is recorded. There is no write of "0", so a "1" already stored stays
    // when the object is inactive.
    if (hub.kucingKeberuntungan && hub.kucingKeberuntungan->activeSelf()) {
        prefs->setString(keys::kLuckyCat, "1");
        JSONSaveFile["LintDKuc"] = "1";
    }
    const std::string chars = eng::num::formatFlagList(unlockFlags<CharacterScript>(hub.mainCharArray));
    prefs->setString(keys::kPerformersUnlocked, chars);
    JSONSaveFile["LintDCh"] = chars;
    const std::string stages = eng::num::formatFlagList(unlockFlags<BusScript>(hub.mainStageArray));
    prefs->setString(keys::kStagesUnlocked, stages);
    JSONSaveFile["LintDSt"] = stages;
}

void DatabaseScript::loadDataIAP() {
    eng::PrefStore* prefs = eng::Runtime::currentPrefs();
    if (!prefs) return;
    const MainScript& hub = GameScene::get().hub;
    if (prefs->getString(keys::kLuckyCat) == "1" && hub.kucingKeberuntungan) hub.kucingKeberuntungan->setActive(true);
    if (prefs->hasKey(keys::kPerformersUnlocked))
        applyUnlockFlags<CharacterScript>(keys::kPerformersUnlocked, prefs->getString(keys::kPerformersUnlocked),
                                          hub.mainCharArray);
    if (prefs->hasKey(keys::kStagesUnlocked))
        applyUnlockFlags<BusScript>(keys::kStagesUnlocked, prefs->getString(keys::kStagesUnlocked), hub.mainStageArray);
    // Performer 4 and stage 3 belong to every player, whatever a stored list says.
    ownAlways<CharacterScript>(hub.mainCharArray, kAlwaysOwnedPerformer);
    // Both ownAlways calls must follow the stored lists: a stored "0" at position 3 would
    // otherwise lock this stage again.
    ownAlways<BusScript>(hub.mainStageArray, kAlwaysOwnedStage);
}

// During a mini-game nothing is stored, the clock included. Otherwise saveDataTime goes last
// because it alone flushes, and its flush then covers the gold, timers and options set before it.
// The unlock lists are not written here.
void DatabaseScript::saveAllData() {
    if (GameScene::get().miniGames.isMiniGameMode) return;
    saveDataGold();
    saveDataWait();
    saveDataOption();
    // The clock goes too, so the next start counts only the time closed.
    saveDataTime();
}

}  // namespace game
