// One upgrade item: its stored record "price; level; sublevel", its prices and
// its localised texts.
#include "game/progression/UpgradeGOManager.h"

#include <cmath>
#include <limits>
#include <optional>

#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

#include "engine/Numeric.h"
#include "engine/PrefStore.h"
#include "engine/Runtime.h"
#include "engine/SceneData.h"
#include "game/core/DatabaseScript.h"
#include "game/core/GameScene.h"
#include "game/localisation/LEManager.h"
#include "game/persistence/StoreKeys.h"

namespace game {

// sublevelMax has no entry of its own in the data: it takes sublevelMaxDefault, so its assignment
// has to stay after that read.
void UpgradeGOManager::load(const nlohmann::json& d, eng::SceneLoader&) {
    eng::read(d, "upgradeTab", upgradeTab);
    eng::read(d, "myID", myID);
    eng::read(d, "myIcon", myIcon);
    eng::read(d, "nama", nama);
    eng::read(d, "deskripsiDefault", deskripsiDefault);
    eng::read(d, "NamaLocalizedID", NamaLocalizedID);
    eng::read(d, "value", value);
    eng::read(d, "gratisan", gratisan);
    eng::read(d, "price", price);
    eng::read(d, "priceBase", priceBase);
    eng::read(d, "priceDivider", priceDivider);
    eng::read(d, "levelBase", levelBase);
    eng::read(d, "levelMax", levelMax);
    eng::read(d, "sublevelMaxDefault", sublevelMaxDefault);
    sublevelMax = sublevelMaxDefault;
    eng::read(d, "unlockLevelWithStars", unlockLevelWithStars);
    eng::read(d, "reqToUnlockFromPreviousUpdate", reqToUnlockFromPreviousUpdate);
    eng::read(d, "fiturUnlock", fiturUnlock);
    eng::read(d, "fiturUnlockLocalizeID", fiturUnlockLocalizeID);
}

// The first step adds nothing because one is taken off steps(). With value 2.5, level 2, sublevel
// 3 and sublevelMax 5, steps() is 8 and the result is floor(2.5 * 7) = 17.
std::int32_t UpgradeGOManager::bonus() const { return eng::num::mulFloorSat(value, static_cast<float>(steps() - 1)); }

// Uses the character and stage in use at the moment of the call. init() keeps the result in
// saveKey, and loading and saving use that copy without rebuilding it.
std::string UpgradeGOManager::buildSaveKey() const {
    const DatabaseScript& db = GameScene::get().db;
    return keys::upgradeItem(upgradeTab, myID, db.characterID, db.stageID);
}

// The key comes first because loading and saving both go through it; the unlock price comes last
// because it depends on the loaded level.
void UpgradeGOManager::init() {
    saveKey = buildSaveKey();
    loadFromDatabase();
    // An item still at level 0 takes its starting values again, so a stored locked record follows
    // the current priceBase and levelBase.
    if (level == 0) {
        applyFreshState();
        saveToDatabase();
    }
    updateLocalized();
    updatePriceForUnlocking();
}

void UpgradeGOManager::applyFreshState() {
    priceForUnlocking = 0;
    price = priceBase;
    level = levelBase;
    // A locked item holds the full sublevel count so that steps() gives 0: (0 - 1) * 5 + 5. An
    // item starting at level 1 holds sublevel 1, which gives 1.
    sublevel = levelBase != 0 ? 1 : sublevelMaxDefault;
    sublevelMax = sublevelMaxDefault;
}

std::optional<UpgradeGOManager::Record> UpgradeGOManager::readRecord(std::string_view text) const {
    const auto rec = eng::num::parseRecord(text);
    // Fields after the third are ignored; a text with fewer than three is refused.
    if (!rec || rec->size() < 3) return std::nullopt;
    const long long p = (*rec)[0], lv = (*rec)[1], sub = (*rec)[2];
    // What the game can have written: no negative price, a level of 0 ... levelMax, and a
    // sublevel within its level (a locked item holds the full count of the first).
    if (p < 0 || lv < 0 || lv > levelMax || sub < 1 || sub > sublevelMaxDefault) return std::nullopt;
    // The range check has already bounded both values by 32-bit members, so these casts lose
    // nothing.
    return Record{p, static_cast<std::int32_t>(lv), static_cast<std::int32_t>(sub)};
}

void UpgradeGOManager::loadFromDatabase() {
    eng::PrefStore* prefs = eng::Runtime::currentPrefs();
    // Without a store the item still gets its starting values, and saveToDatabase() still writes
    // them to the save document.
    if (!prefs || !prefs->hasKey(saveKey)) {
        applyFreshState();
        saveToDatabase();
        return;
    }
    const std::string text = prefs->getString(saveKey);
    std::optional<Record> rec = readRecord(text);
    const bool unreadable = !rec;
    if (unreadable) {
        // The save document mirrors every record: its copy stands in when it reads.
        const std::optional<std::string> copy = GameScene::get().db.documentText(saveKey);
        rec = copy ? readRecord(*copy) : std::nullopt;
        if (rec)
            spdlog::warn("Upgrade record {} = \"{}\" cannot be read; the save document's \"{}\" is used", saveKey, text,
                         *copy);
        else spdlog::warn("Upgrade record {} = \"{}\" cannot be read; the item starts fresh", saveKey, text);
    }
    if (!rec) {
        applyFreshState();
        saveToDatabase();
        return;
    }
    price = rec->price;
    level = rec->level;
    sublevel = rec->sublevel;
    sublevelMax = sublevelMaxDefault;
    // Must follow the assignments above, since saveToDatabase() builds its text from the members.
    if (unreadable) saveToDatabase();  // the readable copy replaces the unreadable text
}

void UpgradeGOManager::saveToDatabase() {
    savedDataText = eng::num::formatRecord({price, level, sublevel});
    if (eng::PrefStore* prefs = eng::Runtime::currentPrefs()) prefs->setString(saveKey, savedDataText);
    nlohmann::json& doc = GameScene::get().db.JSONSaveFile;
    // A string index on a JSON array or plain value throws, so a document that is not an object is
    // replaced by an empty one first.
    if (!doc.is_object()) doc = nlohmann::json::object();
    doc[saveKey] = savedDataText;
}

void UpgradeGOManager::resetMyData(bool save) {
    applyFreshState();
    if (save) saveToDatabase();
    updatePriceForUnlocking();
}

// Derived from level, sublevel and price and not part of the record, so it has to be recomputed
// after any of them changes.
void UpgradeGOManager::updatePriceForUnlocking() {
    priceForUnlocking = 0;
    if (level <= 0) {
        // 32-bit product, wrapped like the platform's integers.
        priceForUnlocking = static_cast<std::int32_t>(static_cast<std::int64_t>(priceBase) * (upgradeTab == 1 ? 2 : 9));
    } else if (sublevel == sublevelMax) {
        // Only the last sublevel carries the level-up surcharge; the fraction is cut, so a price
        // of 101 gives 151.
        priceForUnlocking = eng::num::truncToInt64Sat(static_cast<float>(price) * 1.5f);
    }
    // Overrides both cases above. Level 1 with myID 2 costs (1 + 2) * (3 * 2 + 3) = 27.
    if (unlockLevelWithStars) priceForUnlocking = static_cast<std::int64_t>(level + 2) * (3 * myID + 3);
}

void UpgradeGOManager::updateUpgradePrice() {
    // Grows from the current price by the progress so far: divider 1.5, base 10, 2 steps and price
    // 10 give 1.5 * 10 * 2 + 10 = 40. The level and sublevel must already be the new ones, and
    // nothing is saved here.
    const float x =
        priceDivider * static_cast<float>(priceBase) * static_cast<float>(steps()) + static_cast<float>(price);
    const std::int64_t next = eng::num::truncToInt64Sat(x);
    price = next > 0 ? next : priceBase;
    updatePriceForUnlocking();
}

void UpgradeGOManager::updateLocalized() {
    if (!NamaLocalizedID.empty()) {
        // A missing or empty translation leaves the text the item already has.
        if (auto t = LEManager::lookup(NamaLocalizedID); t && !t->empty()) nama = *t;
        if (auto t = LEManager::lookup(NamaLocalizedID + "Des"); t && !t->empty()) deskripsiDefault = *t;
    }
    // Grown to match the IDs so that the loop can index both lists; extra texts are kept.
    if (fiturUnlock.size() < fiturUnlockLocalizeID.size()) fiturUnlock.resize(fiturUnlockLocalizeID.size());
    for (std::size_t i = 0; i < fiturUnlockLocalizeID.size(); ++i) {
        if (auto t = LEManager::lookup(fiturUnlockLocalizeID[i])) fiturUnlock[i] = *t;
        else if (fiturUnlock[i].empty()) fiturUnlock[i] = fiturUnlockLocalizeID[i];
    }
}

// Null entries are skipped. Each item saves under the saveKey it already holds.
void resetToFresh(const std::vector<UpgradeGOManager*>& items) {
    for (UpgradeGOManager* u : items)
        if (u) {
            u->resetMyData(true);
            u->updatePriceForUnlocking();
        }
}

}  // namespace game
