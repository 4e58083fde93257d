#pragma once
// What the statistics tell of the player's own play: the time played, the gold
// earned in all, and the gold earned in each of the last sixty minutes of play.
// Earned gold is every rise of the gold counter while the game runs (fares,
// tokens, prizes); what is spent or set aside is not counted, and neither is
// what the game paid for the time it was closed. Kept in the store: the totals
// every second they change, the minutes as each one ends.
//
// Scene data: {"type": "PlayRecord"}
#include <cstdint>
#include <deque>
#include <vector>

#include "engine/Component.h"

namespace game {

class PlayRecord : public eng::ComponentT<PlayRecord> {
public:
    static constexpr const char* kTypeName = "PlayRecord";
    // The chart shows the last hour of play, one sample a minute.
    static constexpr std::size_t kMinutes = 60;
    static constexpr float kMinuteSeconds = 60.0f;

    // Whole seconds played in all runs.
    std::int64_t secondsPlayed() const;
    // Gold earned in all runs.
    std::int64_t goldEarned() const { return goldEarned_; }
    // Gold earned in each finished minute of play, oldest first, then the minute running now:
    // at most kMinutes values.
    std::vector<std::int64_t> goldPerMinute() const;

    // Counts a frame of play: `seconds` of play and the gold counter as it stands after it.
    void advance(float seconds, std::int64_t gold);
    // Writes the totals and the minutes to the store.
    void save() const;
    // Reads them back; texts that do not read leave that part at 0 or empty.
    void loadFromStore();

    void awake() override;
    void start() override;
    void update() override;
    void onApplicationQuit() override { save(); }

private:
    double secondsPlayed_ = 0;
    std::int64_t goldEarned_ = 0;
    std::deque<std::int64_t> minutes_;  // finished minutes, oldest first
    std::int64_t thisMinute_ = 0;       // gold earned in the minute running now
    float minuteSeconds_ = 0;           // seconds into the minute running now
    std::int64_t lastGold_ = 0;
    bool watching_ = false;  // lastGold_ holds a reading of the counter
    std::int64_t savedSeconds_ = -1, savedGold_ = -1;
};

}  // namespace game
