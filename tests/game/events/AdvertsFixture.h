/*
 * Stands in for the phone's advert service and builds a game scene whose AdsManager uses it. The
 * manager asks ScriptedAdverts for adverts and owns them, while the service keeps plain pointers
 * through which tests make each one report. Reports run on a separate thread that is joined at
 * once, so their effects are complete when the call returns. SetUp must install the service before
 * the game starts.
 */
#pragma once
// A small game scene with an AdsManager over a scripted advert service: the
// test decides when each advert loads and what it reports, from a thread of
// its own as a phone's service would.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "../GameTestBase.h"
#include "game/events/AdsManager.h"
#include "platform/Adverts.h"

namespace eventstest {

class ScriptedAdverts : public platform::AdvertService {
public:
    class Ad : public platform::RewardedAdvert {
    public:
        Ad(ScriptedAdverts& owner, std::string unit, platform::RewardedCallbacks cb)
            : owner(owner), unit(std::move(unit)), cb(std::move(cb)) {}
        // Removes itself from the owner's list, so the service must outlive its adverts, and each
        // advert must have been listed by createRewarded.
        ~Ad() override { owner.alive.erase(std::find(owner.alive.begin(), owner.alive.end(), this)); }
        // Only counted; loading completes when the test calls reportLoaded.
        void load() override { ++loads; }
        bool isLoaded() const override { return loaded && !shown; }
        void show() override { shown = true; }
        bool finished() const override { return done; }

        // Reports as the service makes them: on another thread.
        void reportLoaded() {
            // Set before the callback, so a manager that asks during it already sees the advert as
            // loaded.
            loaded = true;
            onThread(cb.loaded);
        }
        void reportOpening() { onThread(cb.opening); }
        void reportEarned() {
            onThread([this] { cb.earned(10, "coins"); });
        }
        void reportClosed() {
            done = true;
            onThread(cb.closed);
        }
        void reportFailedToShow() {
            done = true;
            onThread([this] { cb.failedToShow("no fill"); });
        }

        ScriptedAdverts& owner;
        std::string unit;
        platform::RewardedCallbacks cb;
        int loads = 0;
        bool loaded = false, shown = false, done = false;

    private:
        static void onThread(const std::function<void()>& f) {
            if (f) std::thread(f).join();
        }
    };

    void initialise(std::function<void()> done) override { std::thread(done).join(); }
    std::unique_ptr<platform::RewardedAdvert> createRewarded(const std::string& unitId,
                                                             platform::RewardedCallbacks callbacks) override {
        // The caller owns the advert; alive holds a plain pointer that the destructor takes out.
        auto ad = std::make_unique<Ad>(*this, unitId, std::move(callbacks));
        alive.push_back(ad.get());
        ++created;
        return ad;
    }
    bool isAlive(const Ad* ad) const { return std::find(alive.begin(), alive.end(), ad) != alive.end(); }
    // The latest created advert that still exists, since alive keeps creation order; null if there
    // are none.
    Ad* newest() const { return alive.empty() ? nullptr : alive.back(); }

    std::vector<Ad*> alive;
    int created = 0;
};

class AdvertsFixture : public gametest::GameTestBase {
protected:
    static constexpr float kDt = 1.0f / 60.0f;
    ScriptedAdverts service;
    game::AdsManager* ads = nullptr;

    void SetUp() override {
        platform::setAdvertService(&service);
        startGame("lp-ads-", 5);
        eng::GameObject* managers = rt->scene().createObject("Managers");
        ads = managers->addComponent<game::AdsManager>();
        ads->rewardedId = "release-unit";
        ads->testRewarded = "test-unit";
        pieces.ads = ads;
        bindScene();
    }
    void TearDown() override {
        // The game goes first: adverts it still holds reach into service when destroyed, and
        // service, a member of this derived class, dies before the base's members.
        gametest::GameTestBase::TearDown();
        platform::setAdvertService(nullptr);
    }
    void frames(int n = 1) {
        for (int i = 0; i < n; ++i) rt->frame(kDt);
    }
    // The first frame requests an advert; this one loads it.
    ScriptedAdverts::Ad* loadOne() {
        frames();
        ScriptedAdverts::Ad* ad = service.newest();
        // EXPECT, since ASSERT cannot be used in a function that returns a value; callers get null
        // if no advert was requested.
        EXPECT_NE(ad, nullptr);
        if (ad) ad->reportLoaded();
        return ad;
    }
};

}  // namespace eventstest
