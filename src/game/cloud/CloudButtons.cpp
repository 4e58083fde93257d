// The options popup's cloud save and load buttons.
#include "game/localisation/LEManager.h"
#include "game/ui/UIManager.h"

namespace game {

namespace {
constexpr float kSignInNoticeSeconds = 5.0f;  // how long the sign-in notice stays
}

void UIManager::saveDataToCloudManual() {
    showNotifGeneric(LEManager::text("onlineNotSignedIn"), kSignInNoticeSeconds);
}

void UIManager::loadDataFromCloudManual() {
    showNotifGeneric(LEManager::text("onlineNotSignedIn"), kSignInNoticeSeconds);
}

}  // namespace game
