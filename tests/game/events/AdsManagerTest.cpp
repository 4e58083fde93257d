// The rewarded-advert contract that every feature relies on.
#include <atomic>
#include <thread>

#include "AdvertsFixture.h"
#include "engine/Probe.h"

namespace eventstest {
namespace {

// Counts payouts and failures and notes the thread a payout ran on, so the tests can check how
// AdsManager settles a rewarded show. Tests call show(), let the scripted advert report from
// another thread, then run frames, because the manager acts on those reports in its frame update.
// An expectation placed before frames() therefore checks what happened at once, and one placed
// after it checks what the update did.
class Adverts : public AdvertsFixture {
protected:
    int paid = 0, failed = 0;
    std::thread::id paidOn;
    void show() {
        ads->ShowRewarded(
            [this] {
                ++paid;
                paidOn = std::this_thread::get_id();
            },
            [this] { ++failed; });
    }
};

TEST_F(Adverts, NothingLoadedRunsTheFailureAtOnceAndRequestsAnother) {
    frames();  // the first request is loading, not loaded
    // Taken after the first request, so the count below sees only the request made by the failed
    // show.
    const int before = service.created;
    show();
    EXPECT_EQ(failed, 1);  // before ShowRewarded returned
    EXPECT_EQ(service.created, before + 1);
    EXPECT_EQ(service.newest()->loads, 1);
    // An advert that loads late must not revive the show that already failed; paid stays 0 over
    // three frames.
    service.newest()->reportLoaded();
    frames(3);
    EXPECT_EQ(paid, 0);
    EXPECT_FALSE(ads->isShowing());
}

TEST_F(Adverts, ThePayoutRunsOnTheMainThreadInTheFrameAfterTheReward) {
    ScriptedAdverts::Ad* ad = loadOne();
    ASSERT_TRUE(ads->isLoaded());
    show();
    EXPECT_TRUE(ad->shown);
    ad->reportOpening();
    ad->reportEarned();
    EXPECT_EQ(paid, 0);  // the report only raised a flag
    frames();
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(paidOn, std::this_thread::get_id());
    ad->reportClosed();
    frames(3);
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(failed, 0);
}

// The advert on screen outlives the request of the next one: its reward still arrives.
TEST_F(Adverts, TheShownAdvertIsKeptWhileTheNextOneLoads) {
    ScriptedAdverts::Ad* shown = loadOne();
    show();
    shown->reportOpening();
    frames();
    ScriptedAdverts::Ad* next = service.newest();
    EXPECT_NE(next, shown);  // the next advert was requested when this one opened
    EXPECT_EQ(next->loads, 1);
    ASSERT_TRUE(service.isAlive(shown));
    shown->reportEarned();
    shown->reportClosed();
    frames();
    EXPECT_EQ(paid, 1);
    // The pointer may dangle here, which is fine because isAlive only compares addresses.
    EXPECT_FALSE(service.isAlive(shown));  // gone once it reported closed
    EXPECT_TRUE(service.isAlive(next));
    EXPECT_FALSE(ads->isShowing());
}

TEST_F(Adverts, ClosedEarlyOrFailingToShowRunsNeitherAction) {
    struct Case {
        const char* what;
        void (ScriptedAdverts::Ad::*end)();
        bool opens;
    };
    for (const Case& c : {Case{"closed early", &ScriptedAdverts::Ad::reportClosed, true},
                          Case{"failed to show", &ScriptedAdverts::Ad::reportFailedToShow, false}}) {
        SCOPED_TRACE(c.what);
        // Both cases share one fixture, so the counters start again for each.
        paid = failed = 0;
        // The first round finds no advert and loads one. Its opening made the manager request
        // another, which the end of the round loads, so the second round shows that one.
        ScriptedAdverts::Ad* ad = service.newest();
        if (!ad || !ad->isLoaded()) ad = loadOne();
        ASSERT_TRUE(ads->isLoaded());
        show();
        if (c.opens) ad->reportOpening();
        (ad->*c.end)();
        frames(3);
        EXPECT_EQ(paid, 0);
        EXPECT_EQ(failed, 0);
        EXPECT_FALSE(ads->isShowing());
        if (service.newest() && !service.newest()->loaded) service.newest()->reportLoaded();
    }
}

TEST_F(Adverts, ASecondShowReplacesThePendingPayout) {
    ScriptedAdverts::Ad* first = loadOne();
    int firstPaid = 0;
    ads->ShowRewarded([&] { ++firstPaid; }, [this] { ++failed; });
    first->reportOpening();
    frames();
    ScriptedAdverts::Ad* second = service.newest();
    second->reportLoaded();
    show();
    // The first advert's reward runs the action of the second show, because the newer action has
    // taken the only slot: firstPaid stays 0 and paid becomes 1.
    first->reportEarned();
    frames();
    EXPECT_EQ(firstPaid, 0);
    EXPECT_EQ(paid, 1);
    second->reportEarned();
    frames();
    EXPECT_EQ(paid, 1);  // one payout pending at a time, and it was taken
}

TEST_F(Adverts, TheUnitIdFollowsTheTestingSwitch) {
    for (bool testing : {false, true}) {
        ads->isTesting = testing;
        EXPECT_EQ(ads->RewardedAd(), testing ? "test-unit" : "release-unit");
        // Requested directly, so each new advert carries the id chosen by the switch at that
        // moment.
        ads->RequestRewarded();
        EXPECT_EQ(service.newest()->unit, testing ? "test-unit" : "release-unit");
    }
}

TEST_F(Adverts, ScriptsSeeWhetherAnAdvertIsLoadedOrShowing) {
    auto& probes = eng::Probes::instance();
    ScriptedAdverts::Ad* ad = loadOne();
    EXPECT_EQ(probes.value("advertLoaded"), "true");
    EXPECT_EQ(probes.value("advertShowing"), "false");
    show();
    // A shown advert no longer counts as loaded, so the two probes swap.
    EXPECT_EQ(probes.value("advertLoaded"), "false");
    EXPECT_EQ(probes.value("advertShowing"), "true");
    ad->reportClosed();
    frames();
    EXPECT_EQ(probes.value("advertShowing"), "false");
}

}  // namespace
}  // namespace eventstest
