// The options popup's leaderboard and achievements buttons.
#include "game/localisation/LEManager.h"
#include "game/ui/UIManager.h"

namespace game {

namespace {
constexpr float kSignInNoticeSeconds = 5.0f;  // how long the sign-in notice stays
}

void UIManager::postScoreToLeaderboard() {
    showNotifGeneric(LEManager::text("onlineNotSignedIn"), kSignInNoticeSeconds);
}

void UIManager::showAchievementsBoard() {
    showNotifGeneric(LEManager::text("onlineNotSignedIn"), kSignInNoticeSeconds);
}

}  // namespace game
