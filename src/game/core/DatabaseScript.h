#pragma once
// The player's state: the two currencies, the figures derived from the
// upgrade levels (popularity, audience size, fare totals), the number
// formatter, and the local store's save and load routines.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Component.h"

namespace eng {
class GameObject;
class PrefStore;
}  // namespace eng

namespace game {

class UpgradeGOManager;
class PenontonScript;

class DatabaseScript : public eng::ComponentT<DatabaseScript> {
public:
    static constexpr const char* kTypeName = "DatabaseScript";

    std::int32_t characterID = 0;
    std::int32_t stageID = 0;
    float characterBonusMultiplier = 1;
    float characterBonusMultiplierDefault = 1;
    std::vector<std::int32_t> arrayAchievementsUnlocked;
    std::int32_t penumpangMax = 1;
    std::vector<eng::GameObject*> arrayGOPenonton;  // audience templates of the stage, index = type
    std::int64_t gold = 0;
    std::int32_t stars = 0;
    std::int32_t currentDate = 0, currentMonth = 0, currentYear = 0;
    std::vector<UpgradeGOManager*> arrayGOUpgChar, arrayGOUpgStage, arrayGOUpgRoute;

    nlohmann::json JSONSaveFile = nlohmann::json::object();  // the save document
    bool cloudDataLoaded = false;
    std::string GooglePlayerName = "Guest";  // the cloud save's signed-in player, shown in the options

    // --- economy (core/Economy.cpp)
    bool checkDuitCukup(std::int64_t _value);
    bool checkStarsCukup(std::int32_t _value);
    void updateCharacterStats();
    void updatePenumpangMax();
    // Recomputes the audience size and the stage's fare total, keeps the total for
    // the view and stores it under the stage's key; called where fares change.
    std::int32_t getGoldTotalTarif();
    // The fare total as last computed (what the upgrade panel shows).
    std::int32_t goldTotalTarif() const { return goldTotalTarif_; }
    std::int32_t getGoldPerMinute();
    std::int32_t getGoldTotalAllTarif();
    std::int32_t getGoldPerMinuteAll();
    std::int32_t getGoldRata2Penumpang();
    void refreshCharacterDataArray();
    void refreshStageDataArray();
    void refreshPenontonDataArray();
    std::string formatNumber(std::int64_t _numberInt) const;
    std::string getGoldInString() const { return formatNumber(gold); }
    // The three gold thresholds; reports an achievement once per run.
    void checkGoldAchievements();

    // --- local store (core/DatabaseStore.cpp)
    void saveDataGold();
    // Gold and stars from the store; an unreadable text falls back on the save document's copy.
    void loadDataGold();
    // A text field of the save document; nullopt when absent or not a text.
    std::optional<std::string> documentText(const std::string& field) const;
    // The once-a-second save: currencies and document, only when they changed since
    // the last gold save, so amounts changed without a credit survive a crash too.
    void saveDataGoldIfChanged();
    void saveDataOption();
    void loadDataOption();
    void saveDataIAP();
    void loadDataIAP();
    void saveDataWait();
    void loadDataWait();
    // Stores the clock (minutes since 0001-01-01) and flushes the store.
    void saveDataTime();
    double loadDataTime();
    // The stored clock's unit: local time in minutes since 0001-01-01 (100-ns ticks / 600,000,000).
    static double nowInMinutes();
    void saveAllData();
    // A store set aside as damaged may still hold a readable save document, newer than
    // any backup: its values go into the store before anything reads them. True when
    // it did (documentRecovered then says so to the start-up message).
    bool recoverDocumentOfDamagedStore(eng::PrefStore& prefs);
    bool documentRecovered = false;

    void awake() override;
    void start() override;
    void load(const nlohmann::json& data, eng::SceneLoader& loader) override;

private:
    // The stage and route sums of the fare total, with the current penumpangMax.
    std::int32_t fareSum() const;
    std::int32_t goldTotalTarif_ = 1;  // nothing bought: the base fare
    std::vector<UpgradeGOManager*> loadItems(const std::string& folder);

    // What the last gold save stored.
    std::int64_t savedGold_ = 0;
    std::int32_t savedStars_ = 0;
    std::string savedDocument_;
};

// a + b held at the ends of the type instead of wrapping: gold and stars credits.
std::int64_t addSaturating(std::int64_t a, std::int64_t b);
std::int32_t addSaturating(std::int32_t a, std::int32_t b);

}  // namespace game
