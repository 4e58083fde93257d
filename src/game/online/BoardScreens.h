#pragma once
// The game's own leaderboard and achievement screens, filled from the game's
// server each time they open: a loading line first, then the data, or a clear
// message when the server could not give it. An answer that comes after the
// screen was closed, or after it asked again, is dropped.
//
// The leaderboard's popup holds "txt_status", "MeRow" (the player's rank, name
// and score) and "Rows/Row0" … (the top entries), each row with "txt_rank",
// "txt_name" and "txt_score". The achievements' popup holds "txt_status" and
// "Rows/Row0" … "Row7" in the order of the achievement slots, each with "BG",
// "Icon", "txt_title", "txt_desc", "Bar/Fill" and "txt_progress".
//
// Scene data: {"type": "LeaderboardBoard"}, {"type": "AchievementsBoard"}
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Component.h"

namespace eng {
class GameObject;
}

namespace game::online {

// The entries the leaderboard lists.
inline constexpr int kLeaderboardRows = 10;

struct LeaderboardEntry {
    std::int64_t rank = 0;
    std::string displayName;
    std::int64_t score = 0;
};

struct LeaderboardPage {
    std::vector<LeaderboardEntry> top;
    bool posted = false;  // the player's own score is on the board
    std::int64_t myRank = 0;
    std::int64_t myScore = 0;
};

// The server's answer to the top list; false when it is not one.
bool readLeaderboardPage(const nlohmann::json& body, LeaderboardPage& out);

struct AchievementState {
    double progress = 0;  // 0..100
    bool unlocked = false;
};

// The server's answer to the achievements, in slot order (eight); false when it is not one.
bool readAchievementStates(const nlohmann::json& body, std::vector<AchievementState>& out);

class LeaderboardBoard : public eng::ComponentT<LeaderboardBoard> {
public:
    static constexpr const char* kTypeName = "LeaderboardBoard";

    // Shows the popup; its data is asked for as it opens.
    void open();
    // Asks the server for the top entries and the player's rank.
    void refresh();
    // Shows a page, or the failure message when there is none.
    void showPage(const LeaderboardPage* page);

    void onEnable() override;
    void onDisable() override;

private:
    void status(const std::string& key);
    std::uint64_t request_ = 0;
};

class AchievementsBoard : public eng::ComponentT<AchievementsBoard> {
public:
    static constexpr const char* kTypeName = "AchievementsBoard";

    // Shows the popup; its data is asked for as it opens.
    void open();
    // Asks the server for the account's achievements.
    void refresh();
    // Shows the eight states, or the failure message when there are none.
    void showStates(const std::vector<AchievementState>* states);

    void onEnable() override;
    void onDisable() override;

private:
    void status(const std::string& key);
    std::uint64_t request_ = 0;
};

}  // namespace game::online
