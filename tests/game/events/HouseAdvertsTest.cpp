// The desktop's house adverts: they load on a worker, report from it, and
// fail on purpose in their two failing modes.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/HouseAdverts.h"

namespace eventstest {
namespace {

// Plays a rewarded advert from loading to closing with the test as the viewer. The screen here
// only keeps the session it is given, and the test calls watched() and closeByPlayer() on it by
// hand. Every callback appends its name to one shared list, so a test can compare the whole order
// of events. The list has no lock and is filled from another thread, which is why settle() comes
// before each comparison.
class Screen : public platform::HouseAdvertScreen {
public:
    void open(std::shared_ptr<platform::HouseAdvertSession> s) override { session = std::move(s); }
    bool isOpen() const override { return session && !session->isClosed(); }
    float secondsLeft() const override { return 0; }
    // Needs a session from an earlier open(). The pointer stays set after closing, so a test can
    // still send a late watched().
    void closeByPlayer() override { session->closed(); }
    std::shared_ptr<platform::HouseAdvertSession> session;
};

struct Reports {
    std::vector<std::string> seen;  // read after settle() only
    // Starts true and can only turn false, so it proves something only together with a filled
    // list.
    std::atomic<bool> offMainThread{true};
    std::thread::id main = std::this_thread::get_id();

    platform::RewardedCallbacks callbacks() {
        // The callbacks hold a pointer to this object, so it has to outlive the advert. In the
        // fixture the advert is declared last and is therefore destroyed first.
        auto note = [this](const char* what) {
            seen.push_back(what);
            if (std::this_thread::get_id() == main) offMainThread = false;
        };
        platform::RewardedCallbacks c;
        c.loaded = [note] { note("loaded"); };
        c.failedToLoad = [note](const std::string&) { note("failedToLoad"); };
        c.opening = [note] { note("opening"); };
        c.failedToShow = [note](const std::string&) { note("failedToShow"); };
        c.closed = [note] { note("closed"); };
        c.earned = [note](double, const std::string&) { note("earned"); };
        return c;
    }
};

class HouseAdvertsTest : public ::testing::Test {
protected:
    platform::HouseAdverts service;
    Screen screen;
    Reports reports;
    std::unique_ptr<platform::RewardedAdvert> ad;

    void SetUp() override {
        service.setLoadDelay(std::chrono::milliseconds(0));
        service.setScreen(&screen);
        ad = service.createRewarded("unit", reports.callbacks());
    }
    void loaded() {
        ad->load();
        service.settle();
    }
    using Seen = std::vector<std::string>;
};

TEST_F(HouseAdvertsTest, WatchedToTheEndEarnsThenClosesAllFromTheWorker) {
    loaded();
    ASSERT_TRUE(ad->isLoaded());
    ad->show();
    // No settle() is needed here, since show() opens the screen before it returns. The assertion
    // also guards the use of the session below.
    ASSERT_TRUE(screen.isOpen());
    EXPECT_FALSE(ad->isLoaded());  // shown once
    screen.session->watched();
    screen.closeByPlayer();
    service.settle();
    EXPECT_EQ(reports.seen, (Seen{"loaded", "opening", "earned", "closed"}));
    EXPECT_TRUE(reports.offMainThread);
    EXPECT_TRUE(ad->finished());
}

TEST_F(HouseAdvertsTest, ClosedBeforeTheEndEarnsNothing) {
    loaded();
    ad->show();
    screen.closeByPlayer();
    screen.session->watched();  // too late: it is closed
    service.settle();
    EXPECT_EQ(reports.seen, (Seen{"loaded", "opening", "closed"}));
}

TEST_F(HouseAdvertsTest, TheFailingModesAndAMissingScreenFailAsTheServiceWould) {
    struct Case {
        platform::HouseAdvertMode mode;
        bool withScreen;
        Seen expected;
    };
    // A failed load ends after one report. The other two cases load normally and fail only at
    // show(), one because of the mode and one for want of a screen.
    for (const Case& c : {Case{platform::HouseAdvertMode::FailLoad, true, {"failedToLoad"}},
                          Case{platform::HouseAdvertMode::FailShow, true, {"loaded", "failedToShow"}},
                          Case{platform::HouseAdvertMode::Normal, false, {"loaded", "failedToShow"}}}) {
        SCOPED_TRACE(platform::houseAdvertModeName(c.mode));
        reports.seen.clear();
        service.setMode(c.mode);
        service.setScreen(c.withScreen ? &screen : nullptr);
        // Drops the session of the previous case, so the null check at the end proves that this
        // case opened nothing.
        screen.session.reset();
        ad = service.createRewarded("unit", reports.callbacks());
        loaded();
        EXPECT_EQ(ad->isLoaded(), c.mode != platform::HouseAdvertMode::FailLoad);
        if (ad->isLoaded()) ad->show();
        service.settle();
        EXPECT_EQ(reports.seen, c.expected);
        EXPECT_EQ(screen.session, nullptr);
    }
}

TEST_F(HouseAdvertsTest, NoReportReachesADroppedAdvert) {
    // The delay leaves time to drop the advert before its load ends; settle() then gives a late
    // report its chance to arrive.
    service.setLoadDelay(std::chrono::milliseconds(30));
    ad->load();
    ad.reset();  // while loading
    service.settle();
    EXPECT_TRUE(reports.seen.empty());
}

TEST(HouseAdvertModes, ReadFromTheirNames) {
    for (auto m :
         {platform::HouseAdvertMode::Normal, platform::HouseAdvertMode::FailLoad, platform::HouseAdvertMode::FailShow})
        EXPECT_EQ(platform::parseHouseAdvertMode(platform::houseAdvertModeName(m)), m);
    // An unknown name gives no value instead of falling back to a mode.
    EXPECT_EQ(platform::parseHouseAdvertMode("sometimes"), std::nullopt);
}

}  // namespace
}  // namespace eventstest
