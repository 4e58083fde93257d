#pragma once
// Every key of the preference store, in one table: its type, the part of the
// game that owns it, what it holds and what its absence means. Code reads and
// writes the store only through these names; keys built from parts have a
// function here.
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace game::keys {

inline constexpr const char* kSaveDataJson = "LintParSaveDataJson";
inline constexpr const char* kGold = "LintParDataGold";
inline constexpr const char* kStars = "LintParDataRes";
inline constexpr const char* kOptions = "LintParDataOption";
inline constexpr const char* kDrummerTimers = "LintParDataWait";
inline constexpr const char* kClock = "LintParDataTime";
inline constexpr const char* kLuckyCat = "LintParDataKucingKeberuntungan";
inline constexpr const char* kPerformersUnlocked = "LintParDataMainCharUnlocked";
inline constexpr const char* kStagesUnlocked = "LintParDataStageUnlocked";
inline constexpr const char* kPerformerID = "LintParDataCharID";
inline constexpr const char* kStageID = "LintParDataStageID";
inline constexpr const char* kFareTotalPrefix = "LintParTotalTarif";  // + stage number
inline constexpr const char* kUpgradeItemPrefix = "UpgGOManager";     // + kind + item [+ performer or stage]
inline constexpr const char* kOpening = "LintParDataOpening";
inline constexpr const char* kDateToday = "LintParDataDateToday";
inline constexpr const char* kDailySharing = "LintParDataDailyReward";
inline constexpr const char* kDailyCalendar = "LintParDataDailyLongReward";
inline constexpr const char* kCalendarCollected = "LintParDataDailyLongRewardCollected";
inline constexpr const char* kWheelOfFortune = "LintParDataWheelOfFortune";
inline constexpr const char* kWheelLastSpin = "LintParDataWheelLastSpin";
inline constexpr const char* kCalendarLastClaim = "LintParDataCalendarLastClaim";
inline constexpr const char* kTelevision = "LintParDataTV";
inline constexpr const char* kVideoAdsLimit = "LintParVideoAdsLimit";
inline constexpr const char* kCurrentMission = "LintParDataCurMission";
inline constexpr const char* kCurrentMissionPoint = "LintParDataCurMissionPoint";
inline constexpr const char* kMiniGame1Wait = "LintParTM1";
inline constexpr const char* kMiniGame2Wait = "LintParTM2";
inline constexpr const char* kLanguage = "LintParLangID";
inline constexpr const char* kCommentsID = "LintParArrKomID";
inline constexpr const char* kCommentsEN = "LintParArrKomEN";
inline constexpr const char* kCheckOnline = "LintParCheckOnline";
inline constexpr const char* kCoupon = "LintParDataKupon";
inline constexpr const char* kCloudSaving = "LintParIsCloudSaving";
inline constexpr const char* kAnalytics = "LintParAnalyticsAllowed";
inline constexpr const char* kStatsPlaySeconds = "LintParStatsPlayTime";
inline constexpr const char* kStatsGoldEarned = "LintParStatsGoldEarned";
inline constexpr const char* kStatsGoldPerMinute = "LintParStatsGoldPerMinute";

// The fare total of a stage: "LintParTotalTarif0", "LintParTotalTarif1", ...
std::string fareTotal(int stage);
// The record of an upgrade item: "UpgGOManager" + kind + item number, then the
// performer for character items (kind 1) and the stage for the others but on stage 0.
std::string upgradeItem(int kind, int item, int performer, int stage);

enum class Type { Int, Text };

struct StoredKey {
    const char* key;      // the whole key, or the first part of the keys built from it
    bool builtFromParts;  // the key is `key` followed by numbers
    Type type;
    const char* owner;   // who writes it
    const char* holds;   // its value and format
    const char* absent;  // what an absent key means
};

// The table, in the order of the README's list.
std::span<const StoredKey> table();
// The row a stored key belongs to (a key built from parts matches its first part
// followed by digits); null for a key the game does not use.
const StoredKey* find(std::string_view key);

}  // namespace game::keys
