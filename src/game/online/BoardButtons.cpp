// The options popup's leaderboard and achievements buttons: both need a
// signed-in player and start the sign-in (the cloud save's) instead of their
// action otherwise.
#include <spdlog/spdlog.h>

#include <algorithm>

#include "engine/GameObject.h"
#include "game/cloud/CloudSaver.h"
#include "game/core/DatabaseScript.h"
#include "game/core/GameScene.h"
#include "game/localisation/LEManager.h"
#include "game/online/ServerConnection.h"
#include "game/ui/UIManager.h"
#include "platform/GameService.h"

namespace game {

namespace {

constexpr float kSignInNoticeSeconds = 5.0f;  // how long the sign-in notices stay

// The sign-in of both buttons, the cloud save's own: the player presses again once it is done.
void signInUser() {
    UIManager& ui = GameScene::get().ui;
    CloudSaver* cloud = CloudSaver::find();
    if (cloud && !cloud->userSignedIn) {
        cloud->SignInUser(true);
        return;
    }
    // Without the cloud save in the scene, or signed in there while the account went: the account itself.
    online::ServerConnection* c = online::ServerConnection::find();
    if (!c || !c->online()) {
        ui.showPopupGeneric(LEManager::text("popupFailInternetConnection"), LEManager::text("btnOkFormal"));
        return;
    }
    ui.showNotifGeneric(LEManager::text("boardSigningIn"), kSignInNoticeSeconds);
    c->ensureAccount([](const online::Account* account) {
        GameScene* scene = GameScene::current();
        if (!scene) return;
        if (account) scene->ui.showNotifGeneric(LEManager::text("boardSignedIn"), kSignInNoticeSeconds);
        else scene->ui.showPopupGeneric(LEManager::text("popupFailInternetConnection"), LEManager::text("btnOkFormal"));
    });
}

}  // namespace

void UIManager::postScoreToLeaderboard() {
    platform::GameService& service = platform::gameService();
    if (!service.isSignedIn()) {
        signInUser();
        return;
    }
    if (postingScore) return;
    postingScore = true;
    // A clock-penalty debt is posted as 0: a negative score would be refused and read as a failure.
    const std::int64_t score = std::max<std::int64_t>(GameScene::get().db.gold, 0);
    service.reportScore(platform::leaderboards::kGold, score, [alive = gameObject()->weak()](bool ok) {
        GameScene* scene = GameScene::current();
        if (alive.expired() || !scene) return;
        scene->ui.postingScore = false;
        if (ok) {
            platform::gameService().showLeaderboard(platform::leaderboards::kGold);
            return;
        }
        spdlog::info("The score was not taken by the leaderboard");
        scene->ui.showPopupGeneric(LEManager::text("popupFailInternetConnection"), LEManager::text("btnOkFormal"));
    });
}

void UIManager::showAchievementsBoard() {
    platform::GameService& service = platform::gameService();
    if (!service.isSignedIn()) {
        signInUser();
        return;
    }
    service.showAchievements();
}

}  // namespace game
