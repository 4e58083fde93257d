/*
 * Supplies the fallback behaviour of the game service and picks the instance that callers get. The
 * base class logs a score and answers false, while the recording class stores it and answers with
 * scoresAccepted. Both answer inside the call, on the caller's thread, so done runs before the
 * reporting method returns.
 */
#include "platform/GameService.h"

#include <spdlog/spdlog.h>

namespace platform {

void GameService::reportScore(const std::string& leaderboardId, std::int64_t score, std::function<void(bool)> done) {
    spdlog::info("No leaderboard service: score {} for {} not reported", score, leaderboardId);
    if (done) done(false);
}

void GameService::showLeaderboard(const std::string& leaderboardId) {
    spdlog::info("No leaderboard service: {} not shown", leaderboardId);
}

void GameService::showAchievements() { spdlog::info("No achievements service: nothing shown"); }

void RecordingGameService::reportProgress(const std::string& achievementId, double progress,
                                          std::function<void(bool)> done) {
    // Appended even when the id repeats, and before done runs, so a callback already finds its
    // report in reports().
    reports_.push_back({achievementId, progress});
    spdlog::info("achievement {} reported at {}%", achievementId, progress);
    if (done) done(true);
}

void RecordingGameService::reportScore(const std::string& leaderboardId, std::int64_t score,
                                       std::function<void(bool)> done) {
    scores_.push_back({leaderboardId, score});
    spdlog::info("score {} reported to {}", score, leaderboardId);
    if (done) done(scoresAccepted);
}

void RecordingGameService::showLeaderboard(const std::string& leaderboardId) { screens_.push_back(leaderboardId); }

void RecordingGameService::showAchievements() { screens_.push_back("achievements"); }

namespace {
RecordingGameService& defaultService() {
    static RecordingGameService service;
    return service;
}
// Not owned: whoever sets a service keeps it alive until another one, or null, is set.
GameService* current = nullptr;
}  // namespace

GameService& gameService() { return current ? *current : defaultService(); }
void setGameService(GameService* service) { current = service; }
GameService* chosenGameService() { return current; }

}  // namespace platform
