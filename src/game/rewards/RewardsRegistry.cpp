/*
 * Adds the calendar's component types to the registry and binds the gift button's method and the
 * claim to the names they are looked up by.
 */
#include "game/rewards/RewardsRegistry.h"

#include "engine/Registry.h"
#include "game/rewards/PopupDailyReward.h"
#include "game/rewards/PopupDailyRewardToken.h"
#include "game/ui/UIManager.h"

namespace game {

void registerRewardsComponents(eng::ComponentRegistry& r) {
    r.add<PopupDailyReward>();
    r.add<PopupDailyRewardToken>();
    r.method<UIManager>("showUIPopupDailyReward", &UIManager::showUIPopupDailyReward);
    r.method<PopupDailyReward>("claim", &PopupDailyReward::claim);
}

}  // namespace game
