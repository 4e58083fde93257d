/*
 * Pressing the offer closes its popup and requests an advert; the drummer's new period and the
 * mission progress come only from the reward callback.
 */
#include "game/events/KendangPopupScript.h"

#include "engine/GameObject.h"
#include "game/core/GameScene.h"
#include "game/core/MainScript.h"
#include "game/events/AdsManager.h"
#include "game/events/MissionManager.h"
#include "game/events/TukangKendang.h"

namespace game {

void KendangPopupScript::ShowRewardedAd() {
    gameObject()->setActive(false);
    GameScene::get().ads.ShowRewarded([this] { setReward(); }, kendangAdvertFailed);
}

void KendangPopupScript::setReward() {
    GameScene& scene = GameScene::get();
    // The 120 seconds are cut to 60 by setupTukangKendang but still count as a long call; true
    // makes the next result popup the one without this offer.
    scene.hub.setupTukangKendang(kCallSeconds, true);
    scene.missions.progressMissionID(kMissionCallDrummer);
}

}  // namespace game
