/*
 * Keeps a rewarded advert ready and turns the advert service's reports into game actions. Once the
 * service has started, update() requests the first advert; ShowRewarded() moves the loaded one out
 * of its slot and shows it, and the opening report leads update() to fill the slot again. The
 * report handlers log and at most raise an atomic flag, so payouts, notices and new requests
 * happen in update(). One rewardAction is held at a time, and it is dropped when it is paid or
 * when showing fails.
 */
#include "game/events/AdsManager.h"

#include <algorithm>

#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

#include "engine/Probe.h"
#include "engine/SceneData.h"
#include "game/core/GameScene.h"
#include "game/localisation/LEManager.h"
#include "game/ui/UIManager.h"
#include "platform/Adverts.h"

namespace game {

namespace {
// How long the player is told that an advert could not be shown (seconds).
constexpr float kFailedToShowNoticeSeconds = 3.0f;
}  // namespace

// Written by hand because atomics and unique pointers cannot be copied. A new setting has to be
// added here too, or copies lose it.
AdsManager::AdsManager(const AdsManager& o)
    : eng::ComponentT<AdsManager>(o),
      appId(o.appId),
      rewardedId(o.rewardedId),
      testRewarded(o.testRewarded),
      isTesting(o.isTesting) {}

AdsManager::~AdsManager() = default;

void AdsManager::awake() {
    auto& probes = eng::Probes::instance();
    probes.add("advertLoaded", this, [this] { return std::string(isLoaded() ? "true" : "false"); });
    probes.add("advertShowing", this, [this] { return std::string(isShowing() ? "true" : "false"); });
    // The callback holds its own share of the flag and not this, so a start that finishes after
    // the component is destroyed still writes to live memory.
    platform::advertService().initialise([flag = initialised_] { *flag = true; });
}

void AdsManager::onDestroy() {
    eng::Probes::instance().removeOwner(this);
    // No report reaches this component once its adverts are gone.
    rewardedAd_.reset();
    showing_.clear();
}

std::string AdsManager::RewardedAd() const { return isTesting ? testRewarded : rewardedId; }

void AdsManager::RequestRewarded() {
    // These callbacks hold a bare this, so the adverts that carry them must not outlive the
    // component; onDestroy() drops them for that reason.
    platform::RewardedCallbacks c;
    c.loaded = [this] { HandleRewardedAdLoaded(); };
    c.failedToLoad = [this](const std::string& m) { HandleRewardedAdFailedToLoad(m); };
    c.opening = [this] { HandleRewardedAdOpening(); };
    c.failedToShow = [this](const std::string& m) { HandleRewardedAdFailedToShow(m); };
    c.closed = [this] { HandleRewardedAdClosed(); };
    c.earned = [this](double amount, const std::string& type) { HandleUserEarnedReward(amount, type); };
    // The assignment destroys whatever advert was still in the slot, loading or loaded.
    rewardedAd_ = platform::advertService().createRewarded(RewardedAd(), std::move(c));
    // The slot stays empty here, so isLoaded() is false and the next ShowRewarded() takes the
    // failure path and requests again.
    if (!rewardedAd_) {
        spdlog::warn("The advert service gave no advert");
        return;
    }
    rewardedAd_->load();
    spdlog::info("RewardedAd is loaded? {}", rewardedAd_->isLoaded());
}

void AdsManager::CloseRewarded() { rewardedAd_.reset(); }

bool AdsManager::isLoaded() const { return rewardedAd_ && rewardedAd_->isLoaded(); }

void AdsManager::ShowRewarded(std::function<void()> actionAfterReward, std::function<void()> actionWhenFailed) {
    if (!isLoaded()) {
        spdlog::info("rewarded ad not available");
        if (actionWhenFailed) actionWhenFailed();
        RequestRewarded();
        return;
    }
    // The advert on screen is kept apart: the next one loads into the free slot.
    showing_.push_back(std::move(rewardedAd_));
    rewardAction = std::move(actionAfterReward);
    showing_.back()->show();
}

void AdsManager::HandleRewardedAdLoaded() { spdlog::info("HandleRewardedAdLoaded event received"); }

void AdsManager::HandleRewardedAdFailedToLoad(const std::string& message) {
    spdlog::info("HandleRewardedAdFailedToLoad event received with message: {}", message);
}

void AdsManager::HandleRewardedAdOpening() {
    spdlog::info("HandleRewardedAdOpening event received");
    rewardOpen = true;
}

void AdsManager::HandleRewardedAdFailedToShow(const std::string& message) {
    spdlog::info("HandleRewardedAdFailedToShow event received with message: {}", message);
    rewardFailedToShow = true;
}

void AdsManager::HandleRewardedAdClosed() {
    spdlog::info("HandleRewardedAdClosed event received");
    rewardClosed = true;
}

void AdsManager::HandleUserEarnedReward(double amount, const std::string& type) {
    spdlog::info("HandleRewardedAdRewarded event received for {} {}", amount, type);
    getReward = true;
}

void AdsManager::update() {
    // The start report may come from another thread, so it is polled here; started_ limits this
    // first request to one.
    if (*initialised_ && !started_) {
        started_ = true;
        spdlog::info("Start requesting rewarded");
        RequestRewarded();
    }
    // exchange reads and clears in one step, so a report arriving between the two cannot be lost.
    if (getReward.exchange(false)) {
        // The action is moved out and the member cleared before the call. If the payout itself
        // calls ShowRewarded(), the new action it stores is not wiped afterwards.
        std::function<void()> pay = std::move(rewardAction);
        rewardAction = nullptr;
        if (pay) pay();
    }
    // ShowRewarded() emptied the slot, so the next advert starts loading while this one is on
    // screen.
    if (rewardOpen.exchange(false)) RequestRewarded();
    rewardClosed.exchange(false);
    if (rewardFailedToShow.exchange(false)) {
        // Nothing is paid for it, and the feature that asked stays closed; the player is told why.
        rewardAction = nullptr;
        if (GameScene* scene = GameScene::current())
            scene->ui.showNotifGeneric(LEManager::text("popupFailShowingAd"), kFailedToShowNoticeSeconds);
    }
    // Erasing destroys the finished adverts; isShowing() turns false once the list is empty.
    showing_.erase(std::remove_if(showing_.begin(), showing_.end(), [](const auto& a) { return a->finished(); }),
                   showing_.end());
}

void AdsManager::load(const nlohmann::json& d, eng::SceneLoader&) {
    eng::read(d, "appId", appId);
    eng::read(d, "rewardedId", rewardedId);
    eng::read(d, "testRewarded", testRewarded);
    eng::read(d, "isTesting", isTesting);
}

}  // namespace game
