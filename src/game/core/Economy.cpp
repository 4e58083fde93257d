// Gold and stars, the affordability checks, popularity, audience size, the
// fare totals and the amount texts.
#include <cmath>
#include <exception>
#include <limits>
#include <string>

#include <spdlog/spdlog.h>

#include "engine/GameObject.h"
#include "engine/Numeric.h"
#include "engine/PrefStore.h"
#include "engine/Resources.h"
#include "engine/Runtime.h"
#include "game/core/DatabaseScript.h"
#include "game/core/GameScene.h"
#include "game/core/MainScript.h"
#include "game/localisation/LEManager.h"
#include "game/persistence/StoreKeys.h"
#include "game/progression/UpgradeGOManager.h"
#include "game/stage/CharacterScript.h"
#include "game/stage/PenontonScript.h"
#include "game/ui/UIManager.h"
#include "platform/GameService.h"

namespace game {

namespace {

// The least length of arrayAchievementsUnlocked once checkGoldAchievements has run; the gold
// levels there use slots 0 to 2.
constexpr int kAchievementSlots = 9;

// A broken template file must not stop the game: it is logged and the folder reads as empty.
std::vector<eng::GameObject*> loadFolder(const std::string& folder) {
    // Without a runtime there are no resources to ask, so the folder reads as empty, just as after
    // a failed load.
    if (!eng::Runtime::exists()) return {};
    try {
        return eng::Runtime::get().resources().loadAllTemplates(folder);
    } catch (const std::exception& e) {
        spdlog::error("Templates of {} cannot be loaded: {}", folder, e.what());
        return {};
    }
}

// 12 x total through single precision, as the per-minute figures are.
std::int32_t perMinute(std::int32_t total) { return eng::num::truncToInt32Sat(static_cast<float>(12LL * total)); }

}  // namespace

// A sum can overflow only when both operands have the same sign, so the sign of b alone picks the
// limit: the largest value plus 1 stays the largest, the smallest plus -1 stays the smallest.
std::int64_t addSaturating(std::int64_t a, std::int64_t b) {
    std::int64_t r = 0;
    if (!__builtin_add_overflow(a, b, &r)) return r;
    return b > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
}

// The same rule at the 32-bit limits, as the stars are a 32-bit amount.
std::int32_t addSaturating(std::int32_t a, std::int32_t b) {
    std::int32_t r = 0;
    if (!__builtin_add_overflow(a, b, &r)) return r;
    return b > 0 ? std::numeric_limits<std::int32_t>::max() : std::numeric_limits<std::int32_t>::min();
}

// --- the controller's credits

namespace {

// A set-back clock has stopped the game: what it stored then is final, nothing behind the popup pays.
bool creditsStopped(const GameScene& scene) { return scene.ui.clockStopped(); }

}  // namespace

// Credits the balance, then shows it, stores it and checks the achievements. The addition
// saturates, so a huge credit stops at the 64-bit limit instead of wrapping to a negative balance.
void MainScript::addGold(std::int64_t _value) {
    GameScene& scene = GameScene::get();
    // A stopped credit is dropped, not kept for later: neither the balance, the store nor
    // hasilKendangan sees it.
    if (creditsStopped(scene)) return;
    scene.db.gold = addSaturating(scene.db.gold, _value);
    scene.ui.updateUI();
    scene.db.saveDataGold();
    // While timerActiveTukangKendang is above zero the credit is counted a second time in
    // hasilKendangan, which is a separate tally and not part of the balance.
    if (timerActiveTukangKendang > 0) hasilKendangan = addSaturating(hasilKendangan, _value);
    // Must follow the addition, since the check compares db.gold itself and not the credit.
    scene.db.checkGoldAchievements();
}

// Takes the same steps as addGold but without a tally or an achievement check. saveDataGold stores
// both currencies, so it serves here too.
void MainScript::addStars(std::int32_t _value) {
    GameScene& scene = GameScene::get();
    if (creditsStopped(scene)) return;
    scene.db.stars = addSaturating(scene.db.stars, _value);
    scene.ui.updateUI();
    scene.db.saveDataGold();
}

void DatabaseScript::checkGoldAchievements() {
    // A shorter list is filled up with zeros, which mean not yet reported. Entries already there
    // are kept, and a longer list is not cut.
    if (arrayAchievementsUnlocked.size() < kAchievementSlots) arrayAchievementsUnlocked.resize(kAchievementSlots, 0);
    struct Level {
        std::int64_t threshold;
        std::size_t slot;
        const char* id;
    };
    static constexpr Level kLevels[] = {
        {1'000'000LL, 0, platform::achievements::kMillionGold},
        {1'000'000'000LL, 1, platform::achievements::kBillionGold},
        {1'000'000'000'000LL, 2, platform::achievements::kTrillionGold},
    };
    for (const Level& l : kLevels) {
        // The comparison is strict: 1,000,000 gold does not count, 1,000,001 does. Each level is
        // tested on its own, so a jump from 0 to 2,000,000,000 reports the first two in one call.
        // A slot already set keeps its level from being reported again.
        if (gold > l.threshold && arrayAchievementsUnlocked[l.slot] == 0) {
            arrayAchievementsUnlocked[l.slot] = 1;
            std::string id = l.id;
            // The callback captures its own copy of id, as it may run after this loop's local
            // string is gone.
            platform::gameService().reportProgress(
                id, 100.0, [id](bool ok) { spdlog::info("Achievement {} report {}", id, ok ? "accepted" : "failed"); });
        }
    }
}

// --- paying

bool DatabaseScript::checkDuitCukup(std::int64_t _value) {
    // A successful check is also the payment: with 500 gold and a price of 300, r is 200, which
    // becomes the balance and is stored. With a price of 800, r is -300, the balance stays and the
    // popup shows 300. Callers must not subtract the price again.
    std::int64_t r = 0;
    // A difference beyond 64 bits (a balance deep below zero) cannot pay.
    const bool beyond = __builtin_sub_overflow(gold, _value, &r);
    if (!beyond && r >= 0) {
        gold = r;
        // Into the store now, so the next flush carries the payment with what it bought.
        saveDataGold();
        return true;
    }
    // The shortfall passes through single precision, so above 16,777,216 it may be rounded:
    // 16,777,217 is shown as 16,777,216. Taking fabs of the float also avoids negating the
    // smallest 64-bit integer, which has no positive counterpart.
    const float shortfall = beyond ? static_cast<float>(std::numeric_limits<std::int64_t>::max())
                                   : std::fabs(static_cast<float>(r));
    GameScene::get().ui.showPopupDuitKurang(eng::num::truncToInt64Sat(shortfall), false);
    return false;
}

// Pays in stars as checkDuitCukup does in gold, and likewise takes the price itself when it
// returns true.
bool DatabaseScript::checkStarsCukup(std::int32_t _value) {
    // Widened to 64 bits, so neither the subtraction nor the negation for the popup can overflow.
    // With 5 stars and a price of 8, r is -3 and the popup shows 3.
    const std::int64_t r = static_cast<std::int64_t>(stars) - _value;
    if (r >= 0) {
        stars = static_cast<std::int32_t>(r);
        saveDataGold();
        return true;
    }
    GameScene::get().ui.showPopupDuitKurang(-r, true);
    return false;
}

// --- derived figures

void DatabaseScript::updateCharacterStats() {
    // Starts from the last default, which stays in use when there is no performer or it has no
    // CharacterScript. Each item then adds its value times its steps: a base of 1.5 and one item
    // of 0.2 with 3 steps give 2.1.
    float p = characterBonusMultiplierDefault;
    eng::GameObject* performer = GameScene::get().hub.mainChar;
    if (auto* cs = performer ? performer->getComponent<CharacterScript>() : nullptr) p = cs->popularitasDefault;
    // The default is stored before the upgrades are added. As it can be the base of the next call,
    // storing the finished sum would add the upgrades again each time.
    characterBonusMultiplier = characterBonusMultiplierDefault = p;
    for (const UpgradeGOManager* u : arrayGOUpgChar)
        if (u) p += u->value * static_cast<float>(u->steps());
    characterBonusMultiplier = eng::num::roundToOneDecimalHalfEven(p);
}

// One place is always there, and each route item above level 0 adds another: levels 2, 0 and 1
// give 3.
void DatabaseScript::updatePenumpangMax() {
    std::int32_t n = 1;
    for (const UpgradeGOManager* u : arrayGOUpgRoute)
        if (u && u->level > 0) ++n;
    penumpangMax = n;
}

// Starts from 1 and uses penumpangMax as it stands. With 3 places, a stage item of bonus 10 adds
// 30; a route item of bonus 5 whose template holds 20 adds 25; the total is 56.
std::int32_t DatabaseScript::fareSum() const {
    // 32-bit sums: accumulated wide and wrapped once, which is the same as wrapping each step.
    std::int64_t t = 1;
    for (const UpgradeGOManager* u : arrayGOUpgStage)
        if (u && u->level > 0) t += static_cast<std::int64_t>(penumpangMax) * u->bonus();
    // Route item i belongs with audience template i, so the two lists must keep the same order. A
    // route item without a template still adds its bonus.
    for (std::size_t i = 0; i < arrayGOUpgRoute.size(); ++i) {
        const UpgradeGOManager* u = arrayGOUpgRoute[i];
        if (!u || u->level <= 0) continue;
        t += u->bonus();
        eng::GameObject* tpl = i < arrayGOPenonton.size() ? arrayGOPenonton[i] : nullptr;
        if (auto* p = tpl ? tpl->getComponent<PenontonScript>() : nullptr) t += p->goldValueDefault;
    }
    return static_cast<std::int32_t>(t);
}

// More than a getter: it recounts penumpangMax before the sum that multiplies by it, keeps the
// total, and stores it under this stage's key, where getGoldTotalAllTarif finds it while the other
// stage is in use.
std::int32_t DatabaseScript::getGoldTotalTarif() {
    updatePenumpangMax();
    const std::int32_t t = fareSum();
    goldTotalTarif_ = t;
    if (eng::PrefStore* prefs = eng::Runtime::currentPrefs()) prefs->setInt(keys::fareTotal(stageID), t);
    return t;
}

// A total of 56 gives 12 x 56 = 672. Since it goes through getGoldTotalTarif, asking for it also
// stores the total.
std::int32_t DatabaseScript::getGoldPerMinute() { return perMinute(getGoldTotalTarif()); }

// The other stage's share is the total last stored for it, not a fresh sum, as the item lists hold
// the current stage. If none has been stored, it adds nothing.
std::int32_t DatabaseScript::getGoldTotalAllTarif() {
    std::int64_t t = getGoldTotalTarif();
    if (eng::PrefStore* prefs = eng::Runtime::currentPrefs()) {
        // Stages 0 and 1 count each other's stored total; stages 2 and 3 stand alone.
        const int other = stageID == 0 ? 1 : stageID == 1 ? 0 : -1;
        if (other >= 0 && prefs->hasKey(keys::fareTotal(other))) t += prefs->getInt(keys::fareTotal(other));
    }
    return static_cast<std::int32_t>(t);
}

std::int32_t DatabaseScript::getGoldPerMinuteAll() { return perMinute(getGoldTotalAllTarif()); }

std::int32_t DatabaseScript::getGoldRata2Penumpang() {
    const std::int32_t sum = fareSum();
    updatePenumpangMax();
    return penumpangMax > 0 ? sum / penumpangMax : sum;
}

// --- lists

std::vector<UpgradeGOManager*> DatabaseScript::loadItems(const std::string& folder) {
    std::vector<UpgradeGOManager*> items;
    for (eng::GameObject* tpl : loadFolder(folder)) {
        auto* u = tpl ? tpl->getComponent<UpgradeGOManager>() : nullptr;
        if (!u) {
            spdlog::warn("Template {} in {} has no UpgradeGOManager; skipped", tpl ? tpl->name() : "?", folder);
            continue;
        }
        // The number is the item's position in the returned list, set before init runs. Skipped
        // templates leave no gap: if the second of three has no component, the others get 0 and 1.
        u->myID = static_cast<std::int32_t>(items.size());
        u->init();
        items.push_back(u);
    }
    if (items.empty()) spdlog::warn("No upgrade items in {}", folder);
    return items;
}

// Character 0 uses the folder without a suffix, character 2 the one ending in "_2". The multiplier
// is not recomputed here; updateCharacterStats does that from the new list.
void DatabaseScript::refreshCharacterDataArray() {
    arrayGOUpgChar.clear();
    arrayGOUpgChar = loadItems(characterID == 0 ? std::string("Prefabs/01UpgradeChar")
                                                : "Prefabs/01UpgradeChar_" + std::to_string(characterID));
}

void DatabaseScript::refreshStageDataArray() {
    arrayGOUpgStage.clear();
    arrayGOUpgRoute.clear();
    const std::string suffix = stageID == 0 ? std::string() : "_" + std::to_string(stageID);
    arrayGOUpgStage = loadItems("Prefabs/02UpgradeStage" + suffix);
    arrayGOUpgRoute = loadItems("Prefabs/03UpgradeRoute" + suffix);
    // The count depends on the route list, so it is renewed once that list has been replaced.
    updatePenumpangMax();
}

// Unlike the upgrade folders, the audience folder has a suffix for stage 0 too, "_0".
void DatabaseScript::refreshPenontonDataArray() {
    arrayGOPenonton.clear();
    const std::string folder = "Prefabs/10_GOPenonton_" + std::to_string(stageID);
    arrayGOPenonton = loadFolder(folder);
    if (arrayGOPenonton.empty()) spdlog::warn("No audience templates in {}", folder);
    // These checks only log. A template without the component stays in the list, because fareSum
    // matches by position and removing it would shift the ones after it.
    for (std::size_t i = 0; i < arrayGOPenonton.size(); ++i) {
        auto* p = arrayGOPenonton[i]->getComponent<PenontonScript>();
        if (!p) spdlog::warn("Audience template {} of {} has no PenontonScript", arrayGOPenonton[i]->name(), folder);
        else if (p->myID != static_cast<std::int32_t>(i))
            spdlog::warn("Audience template {} of {} has myID {} at position {}", arrayGOPenonton[i]->name(), folder,
                         p->myID, i);
    }
}

// --- amount texts

std::string DatabaseScript::formatNumber(std::int64_t _numberInt) const {
    // Converted to double before the sign is dropped, as the smallest 64-bit integer has no
    // positive counterpart.
    const double x = std::fabs(static_cast<double>(_numberInt));
    struct Row {
        double threshold;
        const char* unit;
    };
    static constexpr Row kRows[] = {
        {1e18, "satuanNol18"}, {1e15, "satuanNol15"}, {1e12, "satuanNol12"},
        {1e9, "satuanNol9"},   {1e6, "satuanNol6"},   {1e3, "satuanNol3"},
    };
    // A no-break space (U+00A0): a wrapped text never leaves the unit without its number.
    static constexpr const char* kNumberUnitSpace = "\xC2\xA0";
    std::string text;
    // Rows run from the largest threshold down and the first that fits wins: 1,500,000 fails 1e9,
    // meets 1e6 and is written from 1.5. Reordering them would pick too small a unit.
    for (const Row& r : kRows) {
        if (x >= r.threshold) {
            text = eng::num::formatOneDecimal(x / r.threshold) + kNumberUnitSpace + LEManager::text(r.unit);
            break;
        }
    }
    // Reached with an empty text only below 1000, where the number is written whole and without a
    // unit.
    if (text.empty()) text = std::to_string(static_cast<long long>(x));
    return _numberInt < 0 ? "-" + text : text;
}

}  // namespace game
