#pragma once
// The platform's game service as the game sees it: achievement progress and
// leaderboard scores. The desktop service logs each report and keeps it, so
// that tests can see what was reported; it talks to no server.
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
};

class RecordingGameService : public GameService {
public:
    struct Report {
        std::string achievementId;
        double progress = 0;
    };
    void reportProgress(const std::string& achievementId, double progress,
                        std::function<void(bool)> done = {}) override;
    const std::vector<Report>& reports() const { return reports_; }
    void clear() { reports_.clear(); }

private:
    std::vector<Report> reports_;
};

// The service the game uses; a RecordingGameService unless one was set.
GameService& gameService();
void setGameService(GameService* service);  // nullptr: back to the default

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
}  // namespace achievements

}  // namespace platform
