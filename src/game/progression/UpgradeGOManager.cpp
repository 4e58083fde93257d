// One upgrade item: its stored record "price; level; sublevel", its prices and
// its localised texts.
#include "game/progression/UpgradeGOManager.h"

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

#include "engine/Numeric.h"
#include "engine/PrefStore.h"
#include "engine/Runtime.h"
#include "engine/SceneData.h"
#include "game/core/DatabaseScript.h"
#include "game/core/MainScript.h"
#include "game/localisation/LEManager.h"

namespace game {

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

std::int32_t UpgradeGOManager::bonus() const { return eng::num::mulFloorSat(value, static_cast<float>(steps() - 1)); }

std::string UpgradeGOManager::buildSaveKey() const {
    const DatabaseScript* db = mainScript ? mainScript->Database : nullptr;
    const std::int32_t charID = db ? db->characterID : 0;
    const std::int32_t stageID = db ? db->stageID : 0;
    std::string key = "UpgGOManager" + std::to_string(upgradeTab) + std::to_string(myID);
    // Character items always carry the character; stage 0 has no suffix.
    if (upgradeTab == 1) key += std::to_string(charID);
    else if (stageID != 0) key += std::to_string(stageID);
    return key;
}

void UpgradeGOManager::init() {
    if (!mainScript) mainScript = MainScript::instance;
    saveKey = buildSaveKey();
    loadFromDatabase();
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
    sublevel = levelBase != 0 ? 1 : sublevelMaxDefault;
    sublevelMax = sublevelMaxDefault;
}

void UpgradeGOManager::loadFromDatabase() {
    eng::PrefStore* prefs = eng::Runtime::currentPrefs();
    if (!prefs || !prefs->hasKey(saveKey)) {
        applyFreshState();
        saveToDatabase();
        return;
    }
    const std::string text = prefs->getString(saveKey);
    auto rec = eng::num::parseRecord(text);
    if (!rec || rec->size() < 3 || (*rec)[1] < std::numeric_limits<std::int32_t>::min() ||
        (*rec)[1] > std::numeric_limits<std::int32_t>::max() || (*rec)[2] < std::numeric_limits<std::int32_t>::min() ||
        (*rec)[2] > std::numeric_limits<std::int32_t>::max()) {
        spdlog::warn("Upgrade record {} = \"{}\" cannot be read; the item starts fresh", saveKey, text);
        applyFreshState();
        saveToDatabase();
        return;
    }
    price = (*rec)[0];
    level = static_cast<std::int32_t>((*rec)[1]);
    sublevel = static_cast<std::int32_t>((*rec)[2]);
    sublevelMax = sublevelMaxDefault;
}

void UpgradeGOManager::saveToDatabase() {
    savedDataText = eng::num::formatRecord({price, level, sublevel});
    if (eng::PrefStore* prefs = eng::Runtime::currentPrefs()) prefs->setString(saveKey, savedDataText);
    if (DatabaseScript* db = mainScript ? mainScript->Database : nullptr) {
        if (!db->JSONSaveFile.is_object()) db->JSONSaveFile = nlohmann::json::object();
        db->JSONSaveFile[saveKey] = savedDataText;
    }
}

void UpgradeGOManager::resetMyData(bool save) {
    applyFreshState();
    if (save) saveToDatabase();
    updatePriceForUnlocking();
}

void UpgradeGOManager::updatePriceForUnlocking() {
    priceForUnlocking = 0;
    if (level <= 0) {
        // 32-bit product, wrapped like the platform's integers.
        priceForUnlocking = static_cast<std::int32_t>(static_cast<std::int64_t>(priceBase) * (upgradeTab == 1 ? 2 : 9));
    } else if (sublevel == sublevelMax) {
        priceForUnlocking = eng::num::truncToInt64Sat(static_cast<float>(price) * 1.5f);
    }
    if (unlockLevelWithStars) priceForUnlocking = static_cast<std::int64_t>(level + 2) * (3 * myID + 3);
}

void UpgradeGOManager::updateUpgradePrice() {
    const float x = priceDivider * static_cast<float>(priceBase) * static_cast<float>(steps()) + static_cast<float>(price);
    const std::int64_t next = eng::num::truncToInt64Sat(x);
    price = next > 0 ? next : priceBase;
    updatePriceForUnlocking();
}

void UpgradeGOManager::updateLocalized() {
    if (!NamaLocalizedID.empty()) {
        if (auto t = LEManager::lookup(NamaLocalizedID); t && !t->empty()) nama = *t;
        if (auto t = LEManager::lookup(NamaLocalizedID + "Des"); t && !t->empty()) deskripsiDefault = *t;
    }
    if (fiturUnlock.size() < fiturUnlockLocalizeID.size()) fiturUnlock.resize(fiturUnlockLocalizeID.size());
    for (std::size_t i = 0; i < fiturUnlockLocalizeID.size(); ++i) {
        if (auto t = LEManager::lookup(fiturUnlockLocalizeID[i])) fiturUnlock[i] = *t;
        else if (fiturUnlock[i].empty()) fiturUnlock[i] = fiturUnlockLocalizeID[i];
    }
}

void resetToFresh(const std::vector<UpgradeGOManager*>& items) {
    for (UpgradeGOManager* u : items)
        if (u) {
            u->resetMyData(true);
            u->updatePriceForUnlocking();
        }
}

}  // namespace game
