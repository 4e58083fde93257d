/*
 * Turns readings of the gold counter and frame times into totals and a history by minute. awake
 * loads the stored values, start takes a first reading with no time passed, and update then feeds
 * each frame to advance. The totals go to the store as they change, the finished minutes only
 * through save, when a minute ends or the application quits. The running minute is not stored:
 * after a restart its gold is still in the total but missing from the chart.
 */
#include "game/ui/PlayRecord.h"

#include <cmath>
#include <limits>

#include <spdlog/spdlog.h>

#include "engine/Numeric.h"
#include "engine/PrefStore.h"
#include "engine/Runtime.h"
#include "game/core/DatabaseScript.h"
#include "game/core/GameScene.h"
#include "game/persistence/StoreKeys.h"
#include "game/ui/UIManager.h"

namespace game {

namespace {

// Stops at the largest value, because signed overflow is undefined. The test subtracts from the
// maximum so that it cannot overflow itself.
std::int64_t saturatingAdd(std::int64_t a, std::int64_t b) {
    if (b > 0 && a > std::numeric_limits<std::int64_t>::max() - b) return std::numeric_limits<std::int64_t>::max();
    return a + b;
}

// A missing key counts as a first run and gives 0 silently; text that does not parse or a negative
// number gives 0 with a warning.
std::int64_t readTotal(const eng::PrefStore& prefs, const char* key) {
    if (!prefs.hasKey(key)) return 0;
    const std::string text = prefs.getString(key);
    const auto v = eng::num::parseInt64(text);
    if (!v || *v < 0) {
        spdlog::warn("Stored {} \"{}\" does not read; it starts again at 0", key, text);
        return 0;
    }
    return *v;
}

}  // namespace

// The fraction stays in secondsPlayed_, so short frames add up: 59.98 reads as 59 and the next
// 0.02 makes it 60.
std::int64_t PlayRecord::secondsPlayed() const { return static_cast<std::int64_t>(std::floor(secondsPlayed_)); }

std::vector<std::int64_t> PlayRecord::goldPerMinute() const {
    std::vector<std::int64_t> out(minutes_.begin(), minutes_.end());
    out.push_back(thisMinute_);
    if (out.size() > kMinutes) out.erase(out.begin(), out.begin() + static_cast<long>(out.size() - kMinutes));
    return out;
}

void PlayRecord::advance(float seconds, std::int64_t gold) {
    // Only a rise counts. When gold falls from 500 to 450 nothing is added, but the reading moves
    // to 450, so a later 470 counts as 20 earned. The first call has no earlier reading and only
    // sets one.
    if (watching_ && gold > lastGold_) {
        const std::int64_t earned = gold - lastGold_;
        goldEarned_ = saturatingAdd(goldEarned_, earned);
        thisMinute_ = saturatingAdd(thisMinute_, earned);
    }
    lastGold_ = gold;
    watching_ = true;
    // start passes 0 and leaves here with the reading taken. The negated form turns away NaN as
    // well.
    if (!(seconds > 0)) return;
    secondsPlayed_ += seconds;
    minuteSeconds_ += seconds;
    bool minuteEnded = false;
    // One long frame can end several minutes: 130 seconds from 0 ends two and leaves 10. The first
    // of them gets all the gold, the second gets 0.
    while (minuteSeconds_ >= kMinuteSeconds) {
        minuteSeconds_ -= kMinuteSeconds;
        minutes_.push_back(thisMinute_);
        thisMinute_ = 0;
        // Keeps at most 59 finished minutes, so that the running one makes 60 in goldPerMinute.
        if (minutes_.size() > kMinutes - 1) minutes_.pop_front();
        minuteEnded = true;
    }
    eng::PrefStore* prefs = eng::Runtime::currentPrefs();
    if (!prefs) return;
    if (minuteEnded) {
        save();
        return;
    }
    // The totals are written as they change; the store reaches the file with the game clock's flush.
    if (secondsPlayed() != savedSeconds_) {
        savedSeconds_ = secondsPlayed();
        prefs->setString(keys::kStatsPlaySeconds, eng::num::formatInt(savedSeconds_));
    }
    if (goldEarned_ != savedGold_) {
        savedGold_ = goldEarned_;
        prefs->setString(keys::kStatsGoldEarned, eng::num::formatInt(savedGold_));
    }
}

void PlayRecord::save() const {
    eng::PrefStore* prefs = eng::Runtime::currentPrefs();
    if (!prefs) return;
    prefs->setString(keys::kStatsPlaySeconds, eng::num::formatInt(secondsPlayed()));
    prefs->setString(keys::kStatsGoldEarned, eng::num::formatInt(goldEarned_));
    prefs->setString(keys::kStatsGoldPerMinute,
                     eng::num::formatRecord(std::vector<long long>(minutes_.begin(), minutes_.end())));
}

void PlayRecord::loadFromStore() {
    const eng::PrefStore* prefs = eng::Runtime::currentPrefs();
    if (!prefs) return;
    secondsPlayed_ = static_cast<double>(readTotal(*prefs, keys::kStatsPlaySeconds));
    goldEarned_ = readTotal(*prefs, keys::kStatsGoldEarned);
    // Marks the loaded totals as already written, so advance leaves the store alone until one of
    // them changes.
    savedSeconds_ = secondsPlayed();
    savedGold_ = goldEarned_;
    minutes_.clear();
    if (!prefs->hasKey(keys::kStatsGoldPerMinute)) return;
    const std::string text = prefs->getString(keys::kStatsGoldPerMinute);
    const auto record = eng::num::parseRecord(text);
    bool bad = !record;
    if (record)
        for (long long v : *record) bad = bad || v < 0;
    // One negative value discards the whole list, since a gap would shift the other minutes; the
    // totals read above stay.
    if (bad) {
        spdlog::warn("Stored gold per minute \"{}\" does not read; the chart starts empty", text);
        return;
    }
    for (long long v : *record) minutes_.push_back(v);
    while (minutes_.size() > kMinutes - 1) minutes_.pop_front();
}

void PlayRecord::awake() { loadFromStore(); }

// After the controller's start: what it pays for the time the game was closed is already in the counter.
void PlayRecord::start() {
    if (GameScene::current()) advance(0, GameScene::get().db.gold);
}

void PlayRecord::update() {
    if (!GameScene::current()) return;
    GameScene& scene = GameScene::get();
    // Behind the popup of a clock set back the game stands still.
    if (scene.ui.clockStopped()) return;
    advance(eng::Runtime::get().time().deltaTime, scene.db.gold);
}

}  // namespace game
