#pragma once
// The rewarded adverts of the game: keeps one advert loaded ahead, shows it on
// request and pays the requesting feature on the main thread once the player
// has earned the reward. The service's reports may come from another thread;
// they only raise the atomic flags that the next frame consumes.
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "platform/Adverts.h"

namespace game {

class AdsManager : public eng::ComponentT<AdsManager> {
public:
    static constexpr const char* kTypeName = "AdsManager";

    AdsManager() = default;
    AdsManager(const AdsManager& o);  // the settings; a copy has no advert of its own
    ~AdsManager() override;

    // --- settings (scene values)
    std::string appId;         // the service takes it from the application's configuration
    std::string rewardedId;    // unit id of release builds
    std::string testRewarded;  // unit id of testing builds
    bool isTesting = false;    // chooses testRewarded

    // --- raised by the service's reports, consumed by the next frame
    std::atomic<bool> getReward{false};
    std::atomic<bool> rewardOpen{false};
    std::atomic<bool> rewardClosed{false};
    std::atomic<bool> rewardFailedToShow{false};

    std::function<void()> rewardAction;  // the payout of the advert being shown

    // No advert loaded: actionWhenFailed runs before this returns and another is
    // requested. Otherwise the advert shows and actionAfterReward runs on the
    // main thread, in the frame after the reward was earned; an advert closed
    // early or failing to show runs neither.
    void ShowRewarded(std::function<void()> actionAfterReward, std::function<void()> actionWhenFailed = {});
    // Creates and loads a new advert (the one showing stays until it is closed).
    void RequestRewarded();
    // The unit id chosen by isTesting.
    std::string RewardedAd() const;
    // Drops the advert loading or loaded.
    void CloseRewarded();

    // Whether an advert is ready to show.
    bool isLoaded() const;
    // Whether an advert is on screen (shown and still open).
    bool isShowing() const { return !showing_.empty(); }

    // --- the service's reports (any thread)
    void HandleRewardedAdLoaded();
    void HandleRewardedAdFailedToLoad(const std::string& message);
    void HandleRewardedAdOpening();
    void HandleRewardedAdFailedToShow(const std::string& message);
    void HandleRewardedAdClosed();
    void HandleUserEarnedReward(double amount, const std::string& type);

    void awake() override;
    void update() override;
    void onDestroy() override;
    void load(const nlohmann::json& data, eng::SceneLoader& loader) override;
    unsigned callbackMask() const override { return kUpdate; }

private:
    std::unique_ptr<platform::RewardedAdvert> rewardedAd_;            // loading or loaded
    std::vector<std::unique_ptr<platform::RewardedAdvert>> showing_;  // kept until closed or failed
    // Raised by the service's start, which may outlive this component.
    std::shared_ptr<std::atomic<bool>> initialised_ = std::make_shared<std::atomic<bool>>(false);
    bool started_ = false;  // the first request after initialisation was made
};

}  // namespace game
