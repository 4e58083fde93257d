/*
 * Holds the table of preference-store keys, builds the keys that carry numbers, and finds the row
 * a stored key belongs to. fareTotal and upgradeItem append decimal numbers to a prefix; find
 * recognises such a key by its prefix and digits but does not recover the numbers.
 * checkSaveEntries uses find to refuse foreign keys and the row's type to refuse wrong values, so
 * a new key needs a row here before a save code may carry it. The table is constant and the
 * functions keep no state.
 */
#include "game/persistence/StoreKeys.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

namespace game::keys {

namespace {

// Fills StoredKey in member order. The last three arguments share one type, so the compiler does
// not notice when two of them are swapped.
constexpr StoredKey row(const char* key, Type type, const char* owner, const char* holds, const char* absent) {
    return {key, false, type, owner, holds, absent};
}
// The key given here is only a prefix. On its own it matches nothing in find, because at least one
// digit must follow.
constexpr StoredKey parts(const char* key, Type type, const char* owner, const char* holds, const char* absent) {
    return {key, true, type, owner, holds, absent};
}

// The array's length is deduced from the rows, so adding one needs no count. Type::Text covers
// numbers too: gold is 64-bit, more than a 32-bit integer entry can hold, so it is kept as decimal
// text. Only the two rows made with parts can match more than one key.
constexpr std::array kTable{
    row(kSaveDataJson, Type::Text, "DatabaseScript::saveDataGold", "the save document as compact JSON",
        "an empty document"),
    row(kGold, Type::Text, "DatabaseScript::saveDataGold", "gold, decimal 64-bit", "0 gold"),
    row(kStars, Type::Text, "DatabaseScript::saveDataGold", "stars, decimal 32-bit", "0 stars"),
    row(kOptions, Type::Text, "DatabaseScript::saveDataOption",
        "music, sound, vibration, effects switches, 0 or 1, joined by \"; \"", "the switches keep their values"),
    row(kDrummerTimers, Type::Text, "DatabaseScript::saveDataWait",
        "the drummer's wait, advert-wait and active timers in whole seconds, joined by \"; \"",
        "the timers keep their values"),
    row(kClock, Type::Text, "DatabaseScript::saveDataTime",
        "local time of the last save in minutes since 0001-01-01, 15 significant digits", "no time has passed"),
    row(kLuckyCat, Type::Text, "DatabaseScript::saveDataIAP", "\"1\" when the permanent lucky cat is owned",
        "the cat as the scene has it"),
    row(kPerformersUnlocked, Type::Text, "DatabaseScript::saveDataIAP",
        "unlock flags of the performers, \"1; \" or \"0; \" each", "the flags as the scene has them"),
    row(kStagesUnlocked, Type::Text, "DatabaseScript::saveDataIAP",
        "unlock flags of the stages, \"1; \" or \"0; \" each", "the flags as the scene has them"),
    row(kPerformerID, Type::Int, "MainScript::fungsiGantiKarakter", "the current performer", "performer 0"),
    row(kStageID, Type::Int, "MainScript::refreshCurrentStage", "the current stage", "stage 0"),
    parts(kFareTotalPrefix, Type::Int, "DatabaseScript::getGoldTotalTarif", "+ stage: the fare total of that stage",
          "the other stage adds nothing"),
    parts(kUpgradeItemPrefix, Type::Text, "UpgradeGOManager::saveToDatabase",
          "+ kind, item [, performer or stage]: price; level; sublevel", "a fresh item"),
    row(kOpening, Type::Text, "opening scene; MainScript::init",
        "\"1\" once the opening led into the game, \"2\" once the tutorial was launched",
        "first run: opening, then tutorial"),
    row(kDateToday, Type::Text, "MainScript::init", "day of the month of the last start, \"1\" ... \"31\"",
        "a new day"),
    row(kDailySharing, Type::Text, "MainScript::init; screenshot sharing",
        "\"0\" available today, \"1\" screenshot prepared, \"2\" bonus paid", "a new day"),
    row(kDailyCalendar, Type::Text, "MainScript::init; login calendar",
        "\"0\" today's prize not claimed, \"1\" claimed", "a new day writes \"0\""),
    row(kCalendarCollected, Type::Int, "login calendar; coupons", "calendar days collected, 0 ... 31", "0"),
    row(kWheelOfFortune, Type::Text, "MainScript::init; wheel of fortune", "\"0\" today's spin available, \"1\" spun",
        "a new day writes \"0\""),
    row(kWheelLastSpin, Type::Text, "wheel of fortune", "local date of the latest day spun on, \"YYYY-MM-DD\"",
        "never spun"),
    row(kCalendarLastClaim, Type::Text, "login calendar", "local date of the latest day claimed on, \"YYYY-MM-DD\"",
        "never claimed"),
    row(kTelevision, Type::Int, "login calendar", "1 once the television prize was won", "no television"),
    row(kVideoAdsLimit, Type::Int, "MainScript::setDailyVideoAdsBonus; arisan", "the arisan's daily advert allowance",
        "created as 1 by the arisan"),
    row(kCurrentMission, Type::Int, "missions", "the current mission", "a new mission is drawn"),
    row(kCurrentMissionPoint, Type::Int, "missions", "progress of the current mission", "0"),
    row(kMiniGame1Wait, Type::Int, "mini-game scheduler", "seconds until mini-game one may start", "its reset value"),
    row(kMiniGame2Wait, Type::Int, "mini-game scheduler", "seconds until mini-game two may start", "its reset value"),
    row(kLanguage, Type::Int, "UIManager::changeLanguage; language choice", "0 Indonesian, 1 English",
        "Indonesian; the language choice is asked"),
    row(kCommentsID, Type::Text, "comment download", "downloaded audience comments, Indonesian, one per line",
        "built-in comments"),
    row(kCommentsEN, Type::Text, "comment download", "downloaded audience comments, English, one per line",
        "built-in comments"),
    row(kCheckOnline, Type::Int, "server checks", "1 when the last request at start reached the server, else 0", "-"),
    row(kCoupon, Type::Text, "coupon box", "the last coupon code redeemed", "no code redeemed"),
    row(kCloudSaving, Type::Int, "MainScript::SettingThings; cloud save",
        "0 at every start, 1 once the cloud-save confirmation was shown", "0"),
    row(kAnalytics, Type::Int, "options popup (ui/AnalyticsSwitch)", "0 when the player turned analytics off, else 1",
        "analytics on"),
    row(kStatsPlaySeconds, Type::Text, "PlayRecord", "whole seconds played in all runs", "0"),
    row(kStatsGoldEarned, Type::Text, "PlayRecord", "gold earned while playing, decimal 64-bit", "0"),
    row(kStatsGoldPerMinute, Type::Text, "PlayRecord",
        "gold earned in each of the last finished minutes of play (at most 59), oldest first, joined by \"; \"",
        "an empty chart"),
};

// The emptiness test is needed because all_of is true for an empty range. Taking unsigned char
// keeps isdigit defined for bytes above 127, which are negative where char is signed.
bool digitsOnly(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

}  // namespace

// The stage must not be negative: find would not know "LintParTotalTarif-1", since a minus sign is
// no digit.
std::string fareTotal(int stage) { return kFareTotalPrefix + std::to_string(stage); }

// The numbers are joined without a separator. Kind 1, item 3, performer 2 gives "UpgGOManager132"
// whatever the stage; kind 2, item 3 gives "UpgGOManager23" on stage 0 and "UpgGOManager231" on
// stage 1, whatever the performer. Changing the order or the stage 0 case would leave records
// already stored under keys that are no longer asked for.
std::string upgradeItem(int kind, int item, int performer, int stage) {
    std::string key = kUpgradeItemPrefix + std::to_string(kind) + std::to_string(item);
    if (kind == 1) key += std::to_string(performer);
    else if (stage != 0) key += std::to_string(stage);
    return key;
}

// The span views the constant array, so it stays valid for the whole run.
std::span<const StoredKey> table() { return kTable; }

const StoredKey* find(std::string_view key) {
    for (const StoredKey& k : kTable) {
        const std::string_view name = k.key;
        // Plain rows need an exact match, so "LintParDataCurMissionPoint" is not taken for
        // "LintParDataCurMission". For rows built from parts, "LintParTotalTarif1" matches, while
        // "LintParTotalTarif" and "LintParTotalTarif1a" do not. starts_with is tested first
        // because substr throws when its start lies beyond the end.
        if (!k.builtFromParts ? key == name : key.starts_with(name) && digitsOnly(key.substr(name.size()))) return &k;
    }
    return nullptr;
}

}  // namespace game::keys
