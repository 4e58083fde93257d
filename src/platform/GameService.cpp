#include "platform/GameService.h"

#include <spdlog/spdlog.h>

namespace platform {

void RecordingGameService::reportProgress(const std::string& achievementId, double progress,
                                          std::function<void(bool)> done) {
    reports_.push_back({achievementId, progress});
    spdlog::info("achievement {} reported at {}%", achievementId, progress);
    if (done) done(true);
}

namespace {
RecordingGameService& defaultService() {
    static RecordingGameService service;
    return service;
}
GameService* current = nullptr;
}  // namespace

GameService& gameService() { return current ? *current : defaultService(); }
void setGameService(GameService* service) { current = service; }

}  // namespace platform
