#pragma once
// The platform's game service as the game sees it: the player's sign-in,
// achievement progress, leaderboard scores and the two screens that show
// them. The game's own server provides it when one is set; otherwise the
// recording service logs each report and keeps it, so that tests can see what
// was reported, and talks to no server.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform {

class GameService {
public:
    virtual ~GameService() = default;
    // The answer (success or not) arrives through done, on the main thread.
    virtual void reportProgress(const std::string& achievementId, double progress,
                                std::function<void(bool)> done = {}) = 0;
    // The player is signed in, so reports and screens reach an account.
    virtual bool isSignedIn() const { return false; }
    // Reports a score to a leaderboard; done(success) arrives on the main thread.
    virtual void reportScore(const std::string& leaderboardId, std::int64_t score, std::function<void(bool)> done = {});
    // Shows one leaderboard's screen.
    virtual void showLeaderboard(const std::string& leaderboardId);
    // Shows the achievements screen.
    virtual void showAchievements();
};

class RecordingGameService : public GameService {
public:
    struct Report {
        std::string achievementId;
        double progress = 0;
    };
    struct Score {
        std::string leaderboardId;
        std::int64_t score = 0;
    };
    void reportProgress(const std::string& achievementId, double progress,
                        std::function<void(bool)> done = {}) override;
    bool isSignedIn() const override { return signedIn; }
    void reportScore(const std::string& leaderboardId, std::int64_t score,
                     std::function<void(bool)> done = {}) override;
    void showLeaderboard(const std::string& leaderboardId) override;
    void showAchievements() override;

    const std::vector<Report>& reports() const { return reports_; }
    const std::vector<Score>& scores() const { return scores_; }
    // The screens asked for, in order: a leaderboard's id, or "achievements".
    const std::vector<std::string>& screens() const { return screens_; }
    void clear() {
        reports_.clear();
        scores_.clear();
        screens_.clear();
    }

    bool signedIn = false;       // what isSignedIn answers
    bool scoresAccepted = true;  // what a score report answers

private:
    std::vector<Report> reports_;
    std::vector<Score> scores_;
    std::vector<std::string> screens_;
};

// The service the game uses; a RecordingGameService unless one was set.
GameService& gameService();
void setGameService(GameService* service);  // nullptr: back to the default
// The service that was set, or null while the default one is used.
GameService* chosenGameService();

// Achievement identifiers (configuration values of the game service).
namespace achievements {
inline constexpr const char* kMillionGold = "achievement_millionaire";
inline constexpr const char* kBillionGold = "achievement_billionaire";
inline constexpr const char* kTrillionGold = "achievement_trillionaire";
inline constexpr const char* kFactoryRoute = "achievement_factory_route";
inline constexpr const char* kTownSquareRoute = "achievement_town_square_route";
inline constexpr const char* kVocalLessons = "achievement_vocal_lessons";
inline constexpr const char* kSalon = "achievement_salon";
inline constexpr const char* kDrummerThreeCalls = "achievement_drummer_three_calls";
// The eight, in the order of their slots.
inline constexpr const char* kBySlot[] = {kMillionGold,     kBillionGold,       kTrillionGold, kFactoryRoute,
                                          kTownSquareRoute, kDrummerThreeCalls, kVocalLessons, kSalon};
}  // namespace achievements

// Leaderboard identifiers (configuration values of the game service).
namespace leaderboards {
inline constexpr const char* kGold = "gold";
}

}  // namespace platform
