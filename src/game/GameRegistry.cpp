/*
 * Fills the shared component registry with the game's types and with the methods that can be
 * called by name. Some types are added directly; whole groups come from helper functions that
 * receive the same registry reference and add their own entries. Where a method is bound here, its
 * class has been added earlier in the same function, and new entries should keep that order.
 */
#include "game/GameRegistry.h"

#include "engine/Registry.h"
#include "game/art/GameArt.h"
#include "game/audio/BackgroundMusic.h"
#include "game/audio/MicrophoneInput.h"
#include "game/audio/SoundEffectsHelper.h"
#include "game/cloud/CloudSaver.h"
#include "game/core/DatabaseScript.h"
#include "game/core/MainScript.h"
#include "game/core/ShakeControler.h"
#include "game/events/AdsManager.h"
#include "game/events/ArisanBoxAnim.h"
#include "game/events/ArisanScript.h"
#include "game/events/KendangPopupScript.h"
#include "game/events/KendangTimerPlacement.h"
#include "game/events/UIContentKendangManager.h"
#include "game/events/MiniGameManager.h"
#include "game/events/MissionManager.h"
#include "game/events/MissionToken.h"
#include "game/localisation/LocalisationRegistry.h"
#include "game/media/MediaRegistry.h"
#include "game/minigames/MiniGameRegistry.h"
#include "game/minigames/MiniGameTwoRegistry.h"
#include "game/online/OnlineRegistry.h"
#include "game/progression/ProgressionRegistry.h"
#include "game/progression/UpgradeGOManager.h"
#include "game/rewards/RewardsRegistry.h"
#include "game/rewards/WheelRegistry.h"
#include "game/scenes/ScenesRegistry.h"
#include "game/stage/BusScript.h"
#include "game/stage/CharacterScript.h"
#include "game/stage/ClickAndGetMoney.h"
#include "game/stage/FigurePose.h"
#include "game/stage/PenontonScript.h"
#include "game/stage/StageRegistry.h"
#include "game/stage/SeatScript.h"
#include "game/stage/SupirScript.h"
#include "game/ui/TutorialRegistry.h"
#include "game/ui/PopupRegistry.h"
#include "game/ui/OptionsRegistry.h"
#include "game/ui/SaveTransfer.h"
#include "game/ui/HouseAdvert.h"
#include "game/ui/UIManager.h"

namespace game {

void registerGameComponents() {
    // Must stay a reference: entries added to a copy would not reach the shared instance that the
    // rest of the program asks for.
    auto& r = eng::ComponentRegistry::instance();
    // The component whose awake() draws the images under the "art/" names.
    r.add<GameArt>();
    // core
    r.add<MainScript>();
    r.add<DatabaseScript>();
    r.add<CloudSaver>();
    r.add<ShakeControler>();
    r.add<ShakeControlerRaw>();
    // stage
    r.add<PenontonScript>();
    r.add<SeatScript>();
    r.add<CharacterScript>();
    r.add<BusScript>();
    r.add<SupirScript>();
    r.add<ClickAndGetMoney>();
    r.add<FigurePose>();
    // Helpers like this one take r instead of fetching the instance, so their entries land in the
    // same registry as the direct ones.
    registerSceneryComponents(r);
    registerSideClickableComponents(r);
    // ui
    r.add<UIManager>();
    registerTutorialComponents(r);
    registerPopupMethods(r);
    registerOptionsComponents(r);
    registerSaveTransfer(r);
    // progression
    r.add<UpgradeGOManager>();
    registerUpgradePanelComponents(r);
    registerSelectionComponents(r);
    // the rest of the game's services
    r.add<MiniGameManager>();
    registerMiniGameComponents(r);
    registerMiniGameTwoComponents(r);
    r.add<MissionManager>();
    // The class is named twice, as template argument and in the member pointer; both must agree
    // with the class added just above.
    r.method<MissionManager>("claimPrize", &MissionManager::claimPrize);
    r.add<MissionToken>();
    r.add<ArisanScript>();
    r.add<ArisanBoxAnim>();
    r.add<SoundEffectsHelper>();
    r.method<SoundEffectsHelper>("makeButtonSound", &SoundEffectsHelper::makeButtonSound);
    r.add<BackgroundMusic>();
    r.add<MicrophoneInput>();
    // UIManager itself was added in the ui block above; its bindings stand here, so removing that
    // add would leave these eight without their type.
    r.method<UIManager>("toggleMusic", &UIManager::toggleMusic);
    r.method<UIManager>("toggleSound", &UIManager::toggleSound);
    r.method<UIManager>("toggleVibrate", &UIManager::toggleVibrate);
    r.method<UIManager>("toggleVfx", &UIManager::toggleVfx);
    r.method<UIManager>("saveDataToCloudManual", &UIManager::saveDataToCloudManual);
    r.method<UIManager>("loadDataFromCloudManual", &UIManager::loadDataFromCloudManual);
    r.method<UIManager>("postScoreToLeaderboard", &UIManager::postScoreToLeaderboard);
    r.method<UIManager>("showAchievementsBoard", &UIManager::showAchievementsBoard);
    r.add<AdsManager>();
    r.add<HouseAdvertCard>();
    r.method<HouseAdvertCard>("close", &HouseAdvertCard::close);
    r.add<UIContentKendangManager>();
    r.method<UIContentKendangManager>("open", &UIContentKendangManager::open);
    r.add<KendangPopupScript>();
    // This name starts with a capital, unlike the other names bound here. The string is data, so a
    // caller has to spell it exactly this way.
    r.method<KendangPopupScript>("ShowRewardedAd", &KendangPopupScript::ShowRewardedAd);
    r.add<KendangTimerPlacement>();
    registerWheelComponents(r);
    registerLocalisationComponents(r);
    registerMediaComponents(r);
    registerOnlineComponents(r);
    registerRewardsComponents(r);
    registerScenesComponents(r);
}

}  // namespace game
