// The login calendar in the real main scene, played over days of a simulated
// clock with restarts between: one token a day, the prizes, the gift badge.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "app/GameApp.h"
#include "engine/GameObject.h"
#include "engine/PrefStore.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/core/DatabaseScript.h"
#include "game/core/GameScene.h"
#include "game/core/MainScript.h"
#include "game/persistence/StoreKeys.h"
#include "game/rewards/DailyRewardPrize.h"
#include "game/rewards/PopupDailyReward.h"
#include "game/rewards/PopupDailyRewardToken.h"
#include "game/rewards/WheelOfFortuneManager.h"
#include "game/stage/BusScript.h"
#include "game/stage/CharacterScript.h"
#include "game/ui/TutorialScript.h"
#include "game/ui/UIManager.h"

#include "../MainSceneGame.h"

namespace {

namespace fs = std::filesystem;
namespace keys = game::keys;

// Each test plays a whole game on a fresh data directory: it presses real buttons, runs frames,
// and then reads the results from the preference store, the gold balance and the widgets. load()
// or boot() has to run before the other helpers, because it fills the pointers they use, and
// restart() fills them again after moving the clock. claimToday() goes through offered(), which
// first takes the day's wheel spin, since the gift button leads to the wheel before the calendar.
constexpr float kFrame = 1.0f / 60.0f;
constexpr double kDay = 24 * 3600.0;
// Day indexes of the special tokens on the board.
constexpr int kTvDay = 6, kDuit14 = 13, kDuit21 = 20, kMbaKorea = 30;

class Calendar : public ::testing::Test {
protected:
    fs::path dir;
    std::unique_ptr<app::GameApp> game;
    // Borrowed from the running scene and looked up again by load() at each start. Anything else
    // taken from the scene has to be fetched again after a restart too.
    game::MainScript* ms = nullptr;
    game::DatabaseScript* db = nullptr;
    game::UIManager* ui = nullptr;
    game::PopupDailyReward* cal = nullptr;

    void SetUp() override {
        dir = testgame::freshDataDir("calendar");
        game = testgame::mainSceneGame(dir);
    }
    void TearDown() override {
        // The game goes first, so that nothing of it still uses the directory when its files are
        // deleted.
        game.reset();
        fs::remove_all(dir);
    }
    // Loads the scene without running a frame (start-up runs in the first).
    void load() {
        ASSERT_TRUE(game->start()) << game->lastError();
        eng::Scene& scene = game->runtime().scene();
        eng::GameObject* gm = scene.find("GameManager");
        ms = gm->getComponent<game::MainScript>();
        db = gm->getComponent<game::DatabaseScript>();
        ui = scene.find("UI")->getComponent<game::UIManager>();
        cal = ui->UIPopupDailyReward->getComponent<game::PopupDailyReward>();
    }
    void boot() {
        load();
        frames(2);
    }
    // Quits as the application does, the clock moves on while the game is closed, starts again.
    void restart(double seconds = 0) {
        game->quit();
        // The shift falls between quit and start, so the date check at start-up sees the new time.
        // Zero restarts at the same moment, and a negative value sets the clock back.
        game->clock().shift(seconds);
        boot();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) game->runtime().frame(kFrame);
    }
    eng::PrefStore& prefs() { return *eng::Runtime::currentPrefs(); }
    void press(eng::GameObject* o) {
        ASSERT_NE(o, nullptr);
        auto* b = o->getComponent<eng::Button>();
        // Checked before b->press(), so a test cannot trigger a button that a player could not use
        // at that moment.
        ASSERT_TRUE(b && b->canPress()) << o->name() << " cannot be pressed";
        b->press();
        frames(1);
    }
    eng::Button* claimButton() const { return ui->UIPopupDailyReward->find("btn_claim")->getComponent<eng::Button>(); }
    // Reads the stamp's own flag, whether or not the calendar around it is open.
    bool stamped(int i) const { return cal->token(i)->gameObject()->find("img_claim")->activeSelf(); }
    game::WheelOfFortuneManager* wheel() const {
        return ui->UIWheelOfFortune->getComponent<game::WheelOfFortuneManager>();
    }
    // Today's spin, as a player takes it: the gift button opens the wheel, a spin, its prize.
    void spinTheWheel() {
        // Returning early once the spin is used lets offered() run several times a day without a
        // second spin.
        if (!wheel()->wantsOpening()) return;
        press(ui->btnDailyRewards);
        ASSERT_TRUE(ui->UIWheelOfFortune->activeSelf());
        wheel()->spinTheWheel();
        // At 60 frames a second this allows 20 simulated seconds, so a wheel that never settles
        // fails the next check instead of looping forever.
        for (int i = 0; i < 1200 && !wheel()->holdsResult(); ++i) frames(1);
        ASSERT_TRUE(wheel()->holdsResult());
        wheel()->claimReward();
        frames(1);
    }
    // The token the open calendar offers, or -1 when nothing can be claimed.
    int offered() {
        spinTheWheel();
        // The gift button is pressed just when the calendar is closed. By now the spin is claimed,
        // so the button opens the calendar and not the wheel.
        if (!ui->UIPopupDailyReward->activeInHierarchy()) press(ui->btnDailyRewards);
        return claimButton()->canPress() ? cal->currentRewardCollected : -1;
    }
    // Opens the calendar, claims today's token and closes the prize popup; the index claimed.
    int claimToday() {
        const int i = offered();
        if (i < 0) return -1;
        press(claimButton()->gameObject());
        if (cal->popupPrize->activeSelf()) press(cal->popupPrize->find("btn_ok"));
        return i;
    }
    std::string badge() const {
        eng::GameObject* b = ui->btnDailyRewards->find("icon_new");
        // A badge inside a hidden gift button also counts as none.
        if (!b->activeInHierarchy()) return "none";
        return b->find("txt_notif")->getComponent<eng::Text>()->text;
    }
    // Starts on a save whose calendar offers token i today.
    void startAtToken(int i) {
        boot();
        // The stored number is the index of the token of the day. It stays put after a claim and
        // moves on at a later day: with token 6 claimed it reads 7 the day after.
        prefs().setInt(keys::kCalendarCollected, i);
        prefs().setString(keys::kDailyCalendar, "0");
        // Nobody has claimed today according to the flag "0", so a restart without a time shift
        // offers token i itself and not the one after it.
        restart();
    }
};

TEST(CalendarPrizes, GoldTokensAreComputedInSixtyFourBits) {
    // The prize is fares times multiplier times 100: 1234 x 2 x 100 = 246800. The last case gives
    // 2,500,000,000, above the 32-bit limit of 2,147,483,647.
    struct Case {
        std::int32_t fares, multiplier;
        std::int64_t prize;
    } cases[] = {
        {9, 1, 900}, {1234, 2, 246800}, {5'000'000, 5, 2'500'000'000},  // wraps to a debit in 32 bits
    };
    for (const Case& c : cases) EXPECT_EQ(game::calendar::coinPrize(c.fares, c.multiplier), c.prize) << c.fares;
    // 30 % of a day's earnings, one unit of the last single-precision place above 432 a minute.
    EXPECT_EQ(game::calendar::dayPrize(1000), 432000);
    // A day has 1440 minutes and 30 % of that is 432; the next single-precision value is about
    // 432.0000305. Times 100000 that is 43200003.05, cut to 43200003.
    EXPECT_EQ(game::calendar::dayPrize(100000), 43200003);
    EXPECT_EQ(game::calendar::dayPrize(10'000'000), std::int64_t{4'320'000'305});  // past 32 bits
}

TEST_F(Calendar, FreshInstallTutorialThenTheWheelThenTokenZero) {
    // load() and not boot(), because the key below must be in the store before the first frame
    // runs the start-up.
    load();
    prefs().setString(keys::kOpening, "1");  // the opening has just been passed
    frames(2);
    ASSERT_TRUE(ms->tutorialScript->gameObject()->activeSelf());
    EXPECT_FALSE(prefs().hasKey(keys::kCalendarCollected)) << "nothing is prepared on the first day";
    EXPECT_EQ(prefs().getString(keys::kDailyCalendar), "0");

    ms->tutorialScript->gameObject()->setActive(false);  // the tutorial ends and shows the button
    frames(1);
    EXPECT_EQ(badge(), "2");
    press(ui->btnDailyRewards);
    EXPECT_TRUE(ui->UIWheelOfFortune->activeSelf()) << "the wheel comes first";
    EXPECT_FALSE(ui->UIPopupDailyReward->activeSelf());
    // Opening the wheel already takes its share off the badge, spun or not. The wheel still wants
    // opening after it is closed, which is why spinTheWheel() can reach it again through the gift
    // button.
    EXPECT_EQ(badge(), "1");
    press(ui->UIWheelOfFortune->find("btn_close"));
    EXPECT_EQ(badge(), "1");
    spinTheWheel();
    EXPECT_FALSE(wheel()->wantsOpening());
    press(ui->btnDailyRewards);
    EXPECT_TRUE(ui->UIPopupDailyReward->activeSelf());
    EXPECT_EQ(badge(), "none");
    ASSERT_TRUE(claimButton()->canPress());
    EXPECT_EQ(cal->currentRewardCollected, 0);
    EXPECT_FALSE(stamped(0));
    eng::GameObject* marker = cal->imgBaru;
    EXPECT_TRUE(marker->activeSelf());
    EXPECT_EQ(marker->getComponent<eng::RectTransform>()->anchoredPosition.x,
              cal->token(0)->gameObject()->getComponent<eng::RectTransform>()->anchoredPosition.x);
}

TEST_F(Calendar, OnceADayForSevenDaysGivesTokensZeroToSix) {
    boot();
    for (int day = 0; day < 7; ++day) {
        EXPECT_EQ(badge(), "2") << "day " << day;
        EXPECT_EQ(offered(), day);
        // Read after offered(), because the wheel's prize may also be gold. claimToday() calls
        // offered() again, but the spin is used by then, so the difference is the token's prize
        // alone.
        const std::int64_t before = db->gold;
        const std::int64_t prize = cal->token(day)->prizeCoin;
        EXPECT_EQ(claimToday(), day);
        // The television token is checked by its own test, so no gold is compared here.
        if (day != kTvDay) {
            EXPECT_EQ(db->gold - before, prize) << "day " << day;
        }
        EXPECT_TRUE(stamped(day));
        EXPECT_EQ(badge(), "none");
        restart(kDay);
    }
    EXPECT_EQ(prefs().getInt(keys::kCalendarCollected), 7);
}

TEST_F(Calendar, RestartsOnOneDayNeverSkipOrRepeatAToken) {
    boot();
    ASSERT_EQ(claimToday(), 0);
    for (int i = 0; i < 3; ++i) {
        restart(60);
        EXPECT_EQ(offered(), -1) << "claimed today: nothing more";
        // The counter still names the token claimed today; it must not advance on a mere restart.
        EXPECT_EQ(prefs().getInt(keys::kCalendarCollected), 0);
    }
    restart(kDay);
    for (int i = 0; i < 3; ++i) {
        restart(60);  // unclaimed restarts on the new day
        EXPECT_EQ(offered(), 1);
        EXPECT_FALSE(stamped(1));
    }
    restart(kDay);  // a day missed keeps the token too
    EXPECT_EQ(claimToday(), 1);
    EXPECT_EQ(prefs().getInt(keys::kCalendarCollected), 1);
}

// The starts fall on 5, 6, 5, 6 and 7 March, with tokens 0 and 1 claimed on the first two. Just
// the last start lies past the latest claim, so a changed date alone is not enough for a new
// token.
TEST_F(Calendar, AClockSetBackOffersNoTokenTwice) {
    boot();
    ASSERT_EQ(claimToday(), 0);
    restart(kDay);
    ASSERT_EQ(claimToday(), 1);
    restart(-kDay);  // back to the day of token 0
    EXPECT_EQ(offered(), -1);
    restart(kDay);  // the day token 1 was claimed on
    EXPECT_EQ(offered(), -1);
    restart(kDay);
    EXPECT_EQ(offered(), 2);
    EXPECT_EQ(prefs().getInt(keys::kCalendarCollected), 2);
}

// March has 31 days, so the day of the month is 5 at both starts. Comparing that number alone
// would take them for one day and leave both flags set.
TEST_F(Calendar, TheSameDayOfTheNextMonthIsANewDay) {
    boot();
    ASSERT_EQ(claimToday(), 0);
    restart(31 * kDay);  // 5 March to 5 April
    EXPECT_EQ(prefs().getString(keys::kDailyCalendar), "0");
    // Both flags are read before offered(), whose spin marks the wheel as used again.
    EXPECT_EQ(prefs().getString(keys::kWheelOfFortune), "0");
    EXPECT_EQ(offered(), 1);
}

TEST_F(Calendar, BothDuitTokensPayADayShareOfTheGoldPerMinuteWhenFirstShown) {
    startAtToken(kDuit14);
    const std::int32_t perMinute = db->getGoldPerMinuteAll();
    // The cast drops the fraction: 1000 gold a minute would give 432000.03 and so 432000.
    const auto expected = static_cast<std::int64_t>(perMinute * 432.00003);
    ASSERT_EQ(offered(), kDuit14);
    EXPECT_EQ(cal->token(kDuit14)->prizeCoin, expected);
    EXPECT_EQ(cal->token(kDuit21)->prizeCoin, expected);
    // Fixed from then on: a larger economy later in the run does not change them.
    prefs().setInt(keys::fareTotal(1), 50000);
    // Proves that the economy really grew; otherwise an unchanged prize would show nothing.
    ASSERT_GT(db->getGoldPerMinuteAll(), perMinute);
    // Closing makes claimToday() open the calendar again, so the prize must also survive being
    // shown a second time.
    press(ui->UIPopupDailyReward->find("btn_close"));
    const std::int64_t before = db->gold;
    EXPECT_EQ(claimToday(), kDuit14);
    EXPECT_EQ(db->gold - before, expected);
    EXPECT_EQ(cal->token(kDuit21)->prizeCoin, expected);
}

TEST_F(Calendar, AGoldTokenWithMultiplierTwoPaysTwoHundredTimesTheFares) {
    startAtToken(7);
    ASSERT_EQ(offered(), 7);
    ASSERT_EQ(cal->token(7)->prizeMultiplier, 2);
    const std::int64_t before = db->gold;
    const std::int64_t fares = db->getGoldTotalTarif();
    // With no fares, a claim that paid nothing would pass the comparison below.
    ASSERT_GT(fares, 0);
    EXPECT_EQ(claimToday(), 7);
    EXPECT_EQ(db->gold - before, 200 * fares);
    EXPECT_EQ(cal->popupPrize->find("txt_prize")->getComponent<eng::Text>()->text, db->formatNumber(200 * fares));
}

TEST_F(Calendar, MbaKoreaUnlocksPerformerThreeAtOnceAndStoresIt) {
    startAtToken(kMbaKorea);
    // Looks the performer up through ms on each call, since the kill and boot below replace the
    // scene.
    auto performer3 = [&] { return ms->mainCharArray[3]->getComponent<game::CharacterScript>(); };
    ASSERT_FALSE(performer3()->isUnlocked);
    ASSERT_EQ(offered(), kMbaKorea);
    // Pressed directly, because claimToday() would close the prize popup before its text and icon
    // are checked.
    press(claimButton()->gameObject());
    EXPECT_TRUE(performer3()->isUnlocked);
    EXPECT_EQ(cal->popupPrize->find("txt_prize")->getComponent<eng::Text>()->text, "MBA KOREA");
    EXPECT_EQ(cal->popupPrize->find("icon_prize")->getComponent<eng::Image>()->sprite, "art/calendarPerformer");
    game->kill();  // the stored flags, not the quit's save
    boot();
    EXPECT_TRUE(performer3()->isUnlocked);
    // The last token: the calendar is finished from the next day on.
    restart(kDay);
    EXPECT_EQ(prefs().getInt(keys::kCalendarCollected), game::calendar::kTokenCount);
    // The wheel goes on after the calendar is finished, so its spin has to be taken before the
    // badge can be empty.
    spinTheWheel();
    EXPECT_EQ(badge(), "none");
    EXPECT_EQ(offered(), -1);
    for (int i = 0; i < game::calendar::kTokenCount; ++i) EXPECT_TRUE(stamped(i)) << i;
}

TEST_F(Calendar, TvShowsTheTelevisionOnTheBus) {
    startAtToken(kTvDay);
    eng::GameObject* tv = ms->mainBus->getComponent<game::BusScript>()->GOTV;
    ASSERT_NE(tv, nullptr);
    EXPECT_FALSE(tv->activeSelf());
    EXPECT_EQ(claimToday(), kTvDay);
    EXPECT_TRUE(tv->activeSelf());
    EXPECT_EQ(prefs().getInt(keys::kTelevision), 1);
}

TEST_F(Calendar, TheClaimButtonPaysOncePerDay) {
    boot();
    ASSERT_EQ(offered(), 0);
    press(claimButton()->gameObject());
    const std::int64_t gold = db->gold;
    // Calling claim() directly passes by the disabled button, so claim() itself has to refuse a
    // second payment.
    cal->claim();  // a stale listener
    EXPECT_EQ(db->gold, gold);
    EXPECT_FALSE(claimButton()->interactable);
}

TEST_F(Calendar, TheBadgeShowsTwoThenOneThenNothing) {
    boot();
    EXPECT_EQ(badge(), "2");
    spinTheWheel();
    EXPECT_EQ(badge(), "1");
    press(ui->btnDailyRewards);
    EXPECT_EQ(badge(), "none") << "the calendar was looked at, claimed or not";
    EXPECT_EQ(ms->notifGift, 0);
}

TEST_F(Calendar, TheTooltipTellsTheTokensPrizeAndStaysOnTheBoard) {
    boot();
    ASSERT_EQ(offered(), 0);
    press(cal->token(0)->gameObject());
    eng::GameObject* tip = cal->toolTips;
    ASSERT_TRUE(tip->activeSelf());
    EXPECT_EQ(tip->getComponentInChildren<eng::Text>()->text, cal->token(0)->description);
    EXPECT_NE(cal->token(0)->description.find(db->formatNumber(cal->token(0)->prizeCoin)), std::string::npos);
    // The position is that of the tooltip's centre, so it must stay half a width from either edge:
    // a tip 200 wide on a parent 1000 wide may lie between 100 and 900. Token 0 tests the left
    // limit and token 6 the right one.
    const float half = tip->getComponent<eng::RectTransform>()->sizeDelta.x / 2;
    EXPECT_GE(tip->getComponent<eng::RectTransform>()->anchoredPosition.x, half);
    press(cal->token(kTvDay)->gameObject());
    const float width = tip->parent()->getComponent<eng::RectTransform>()->sizeDelta.x;
    EXPECT_LE(tip->getComponent<eng::RectTransform>()->anchoredPosition.x, width - half);
}

}  // namespace
