#include "game/rewards/WheelRegistry.h"

#include "engine/Registry.h"
#include "game/rewards/WheelArt.h"
#include "game/rewards/WheelOfFortuneManager.h"
#include "game/rewards/WheelOfFortuneToken.h"

namespace game {

void registerWheelComponents(eng::ComponentRegistry& r) {
    r.add<WheelArt>();
    r.add<WheelOfFortuneToken>();
    r.add<WheelOfFortuneManager>();
    r.method<WheelOfFortuneManager>("spinTheWheel", &WheelOfFortuneManager::spinTheWheel);
    r.method<WheelOfFortuneManager>("claimReward", &WheelOfFortuneManager::claimReward);
    r.method<WheelOfFortuneManager>("ShowRewardedAd", &WheelOfFortuneManager::ShowRewardedAd);
    r.method<WheelOfFortuneManager>("open", &WheelOfFortuneManager::open);
}

}  // namespace game
