// The once-a-second game clock: its start, the clock check on every fourth
// tick, the stop after a clock set back, and pause and resume.
#include "UiFixture.h"

#include "engine/Numeric.h"
#include "game/core/ShakeControler.h"
#include "game/localisation/LEManager.h"
#include "game/stage/ClickAndGetMoney.h"

namespace {

using uitest::UiFixture;

class GameClockTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        ms->timerArisan = 90;
        ms->timerWaitTukangKendang = 7200;
        ms->timerWaitMasKendangAd = 600;
    }
    double nowTicks() const { return static_cast<double>(clock.nowLocalTicks()); }
};

TEST_F(GameClockTest, FirstTickOneSecondAfterInitAndTheClockIsCheckedOnTheFourth) {
    ui->init();
    seconds(0.75f);
    EXPECT_EQ(ms->timerArisan, 90) << "no tick before one second";
    seconds(0.25f);
    EXPECT_EQ(ms->timerArisan, 89);
    EXPECT_EQ(ms->timerWaitTukangKendang, 7199);
    EXPECT_EQ(ms->timerWaitMasKendangAd, 599);
    EXPECT_EQ(ui->countBeforeCheckInvalid, 2);

    seconds(2);
    EXPECT_EQ(ui->countBeforeCheckInvalid, 0);
    EXPECT_EQ(ui->lastTickSaved, 0) << "no check during the first three ticks";

    seconds(1);  // fourth tick: compared against 0, passes, stores the clock
    EXPECT_EQ(ui->countBeforeCheckInvalid, 3);
    EXPECT_EQ(ui->lastTickSaved, nowTicks());
    EXPECT_FALSE(ui->clockStopped());
    EXPECT_EQ(ms->timerArisan, 86);
}

TEST_F(GameClockTest, ArisanBoxShowsWhenItsTimerRunsOut) {
    ms->timerArisan = 2;
    ui->init();
    seconds(1);
    EXPECT_FALSE(ms->boxArisan->activeSelf());
    seconds(1);
    EXPECT_TRUE(ms->boxArisan->activeSelf());
    EXPECT_EQ(ms->timerArisan, 0);
    seconds(1);
    EXPECT_EQ(ms->timerArisan, 0) << "a timer at 0 is left alone";
}

TEST_F(GameClockTest, ClockSetBackAMinuteStopsTheGameWithTheForcedPopup) {
    ui->init();
    seconds(6);  // the first check (fourth tick) has passed
    const float arisanBefore = ms->timerArisan;
    clock.shift(-60);
    seconds(4);
    ASSERT_TRUE(ui->clockStopped()) << "found within four seconds";
    EXPECT_TRUE(ui->UIPopupYesForce->activeSelf());
    EXPECT_EQ(textOf(ui->UIPopupYesForce, "txt_content"), game::LEManager::text("popupCheatMundurinWaktu"));
    EXPECT_EQ(textOf(ui->UIPopupYesForce, "btn_ok/Text"), "Oke");

    const float frozen = ms->timerArisan;
    EXPECT_LT(frozen, arisanBefore);
    seconds(10);
    EXPECT_EQ(ms->timerArisan, frozen) << "no timer advances after the stop";
    EXPECT_FALSE(rt->tweens().isActive(ui->IDUpdatePerSec));
    ui->resumeUpdatePerSecond();
    EXPECT_EQ(ms->timerArisan, frozen) << "a resume does not restart a stopped clock";

    EXPECT_FALSE(rt->quitRequested());
    press(ui->UIPopupYesForce);
    EXPECT_TRUE(rt->quitRequested());
}

TEST_F(GameClockTest, ForcedPopupButtonOnlyQuits) {
    auto* ok = ui->UIPopupYesForce->find("btn_ok")->getComponent<eng::Button>();
    int earlier = 0;
    ok->addListener([&] { ++earlier; });
    ui->countBeforeCheckInvalid = 0;
    ui->lastTickSaved = nowTicks() + 1e9;  // 100 s ahead, well above double resolution
    ui->UpdatePerSecond();
    ASSERT_TRUE(ui->clockStopped());
    EXPECT_EQ(ok->listenerCount(), 1);
    ok->press();
    EXPECT_EQ(earlier, 0) << "an earlier caller's action was removed";
    EXPECT_TRUE(rt->quitRequested());
}

// Behind the forced popup nothing plays: the back key leaves it up, strokes and credits
// are not taken, and the store holds the state of the stop with a clock kept current, so a
// kill at any moment later loses nothing and counts no time away that was not.
TEST_F(GameClockTest, AfterTheStopNothingPlaysAndAKillLaterLosesNothing) {
    auto* shake = rt->scene().createObject("ShakeControl")->addComponent<game::ShakeControler>();
    pieces.shake = shake;
    bindScene();
    ui->init();
    seconds(6);
    db->gold = 70;  // changed without a credit: only the next save stores it
    clock.shift(-60);
    seconds(4);
    ASSERT_TRUE(ui->clockStopped());

    auto onDisk = [&](const char* key) { return eng::PrefStore::open(dir / "prefs.db")->getString(key); };
    EXPECT_EQ(onDisk("LintParDataGold"), "70");

    rt->input().pressBack();
    seconds(0.25f);
    EXPECT_TRUE(ui->UIPopupYesForce->activeSelf()) << "the back key does not close it";
    EXPECT_FALSE(ui->UIPopupQuit->activeSelf());

    EXPECT_FALSE(shake->enabled()) << "no strokes behind the popup";
    ms->addGold(10);
    ms->addStars(1);
    EXPECT_EQ(db->gold, 70);
    EXPECT_EQ(db->stars, 0);

    seconds(30);
    const double stored = *eng::num::parseDouble(onDisk("LintParDataTime"));
    EXPECT_NEAR(stored, nowTicks() / 600'000'000.0, 1.5 / 60) << "the clock is kept while the popup stands";
    EXPECT_EQ(onDisk("LintParDataGold"), "70");
}

TEST_F(GameClockTest, PauseStopsTheTimersAndResumeTicksAtOnce) {
    ui->init();
    seconds(2);
    EXPECT_EQ(ms->timerArisan, 88);
    ui->pauseUpdatePerSecond();
    seconds(5);
    EXPECT_EQ(ms->timerArisan, 88);
    ui->resumeUpdatePerSecond();
    EXPECT_EQ(ms->timerArisan, 87) << "one tick at once";
    seconds(0.75f);
    EXPECT_EQ(ms->timerArisan, 87);
    seconds(0.25f);
    EXPECT_EQ(ms->timerArisan, 86) << "then one a second, a single chain";
    seconds(3);
    EXPECT_EQ(ms->timerArisan, 83);
}

TEST_F(GameClockTest, TheTickSavesTheTime) {
    ui->init();
    EXPECT_FALSE(prefs->hasKey("LintParDataTime"));
    seconds(1);
    EXPECT_TRUE(prefs->hasKey("LintParDataTime"));
}

// A like token pays straight into gold, with no credit of its own: a kill one tick
// later must still find the amount in the file.
TEST_F(GameClockTest, TheTickStoresGoldChangedWithoutACredit) {
    ui->init();
    seconds(1);
    auto* token = rt->scene().createObject("LikeForMoney")->addComponent<game::ClickAndGetMoney>();
    token->moneyGet = 25;
    token->getMoney();
    ASSERT_EQ(db->gold, 25);
    EXPECT_EQ(eng::PrefStore::open(dir / "prefs.db")->getString("LintParDataGold"), "") << "not yet written";
    seconds(1);
    auto afterKill = eng::PrefStore::open(dir / "prefs.db");
    EXPECT_EQ(afterKill->getString("LintParDataGold"), "25");
}

}  // namespace
