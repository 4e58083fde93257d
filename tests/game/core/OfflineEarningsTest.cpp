// What a start credits for the time the game was closed, or takes for a clock set
// back, and how far it moves the countdowns.
#include <limits>

#include "CoreFixture.h"
#include "engine/Numeric.h"
#include "engine/ui/Button.h"
#include "game/events/MiniGameManager.h"
#include "game/localisation/LEManager.h"
#include "game/ui/UIManager.h"

namespace coretest {
namespace {

class OfflineEarnings : public CoreFixture {
protected:
    game::UIManager* ui = nullptr;
    game::MiniGameManager* miniGames = nullptr;

    void SetUp() override {
        CoreFixture::SetUp();
        eng::GameObject* o = rt->scene().createObject("UI");
        o->setActive(false);
        ui = o->addComponent<game::UIManager>();
        ui->UIPopupYes = popup("UIPopupYes");
        ui->UIPopupLoadGame = popup("UIPopupLoadGame");
        miniGames = rt->scene().createObject("MiniGames")->addComponent<game::MiniGameManager>();
        pieces.ui = ui;
        pieces.miniGames = miniGames;
        bindScene();
    }

    eng::GameObject* popup(const char* name) {
        eng::GameObject* p = rt->scene().createObject(name);
        p->setActive(false);
        text("txt_content", p);
        eng::GameObject* ok = rt->scene().createObject("btn_ok", p);
        ok->addComponent<eng::RectTransform>();
        ok->addComponent<eng::Button>();
        text("Text", ok);
        return p;
    }

    static std::string contentOf(eng::GameObject* popup) {
        return popup->find("txt_content")->getComponent<eng::Text>()->text;
    }

    double nowMinutes() const { return static_cast<double>(clock.nowLocalTicks()) / 600'000'000.0; }

    // A fare total of total - 1 on top of the base 1: per minute 12 x total.
    void setIncome(float routeBonus) {
        db->arrayGOUpgRoute.clear();
        if (routeBonus > 0) db->arrayGOUpgRoute = {item(3, routeBonus, 1, 2)};  // one step: the bonus is the value
    }
};

TEST_F(OfflineEarnings, CreditPenaltyPopupAndCountdownsForEachTimeAway) {
    const struct {
        const char* what;
        float routeBonus;
        std::int32_t perMinute;
        double minutesAway;  // negative: the clock is behind the last save
        std::int64_t credit;
        bool welcomeBack, penaltyPopup;
        std::int32_t seconds;  // how far the countdowns move
    } cases[] = {
        {"90 minutes", 99, 1200, 90, 32400, true, false, 5400},
        {"30 hours (capped at 20)", 99, 1200, 1800, 432000, true, false, 108000},
        {"40 seconds round up to a minute", 99, 1200, 40.0 / 60, 360, true, false, 40},
        {"20 seconds earn nothing", 99, 1200, 20.0 / 60, 0, false, false, 20},
        {"2.5 minutes round to 2", 99, 1200, 2.5, 720, true, false, 150},
        {"clock set back 10 minutes", 99, 1200, -10, -10800, false, true, -600},
        {"g = 12 for 3 minutes", 0, 12, 3, 10, true, false, 180},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        setIncome(c.routeBonus);
        ASSERT_EQ(db->getGoldPerMinute(), c.perMinute);
        db->gold = 50000;
        ms->timerWaitTukangKendang = 7200;
        ms->timerWaitMasKendangAd = 300;
        ms->timerActiveTukangKendang = 100;
        miniGames->timerMiniGame1 = 50;
        miniGames->timerMiniGame2 = 0;
        ui->UIPopupYes->setActive(false);
        ui->UIPopupLoadGame->setActive(false);
        prefs->deleteAll();
        prefs->setString("LintParDataTime", eng::num::formatDouble(nowMinutes() - c.minutesAway, 15));

        ms->loadData();

        EXPECT_EQ(ms->goldWhileClosed, c.credit);
        EXPECT_EQ(db->gold, 50000 + c.credit);
        EXPECT_EQ(ui->UIPopupLoadGame->activeSelf(), c.welcomeBack);
        if (c.welcomeBack) {
            EXPECT_EQ(contentOf(ui->UIPopupLoadGame), game::LEManager::text("popupLoad") + db->formatNumber(c.credit) +
                                                          game::LEManager::text("popupLoad2"));
        }
        EXPECT_EQ(ui->UIPopupYes->activeSelf(), c.penaltyPopup);
        if (c.penaltyPopup) {
            EXPECT_EQ(contentOf(ui->UIPopupYes),
                      game::LEManager::text("popupCheatClock") + "\n\nPenalty: " + db->formatNumber(c.credit));
        }
        // The step is stored at once, credit or penalty, with the clock.
        EXPECT_EQ(prefs->getString("LintParDataGold"), eng::num::formatInt(50000 + c.credit));
        EXPECT_EQ(prefs->dirtyCount(), 0u);

        EXPECT_FLOAT_EQ(ms->timerWaitTukangKendang, std::max(0.0f, 7200.0f - c.seconds));
        EXPECT_FLOAT_EQ(ms->timerWaitMasKendangAd, std::max(0.0f, 300.0f - c.seconds));
        // The drummer's playing time only runs down: a clock set back does not make him play longer.
        EXPECT_FLOAT_EQ(ms->timerActiveTukangKendang, std::max(0.0f, 100.0f - std::max(c.seconds, 0)));
        EXPECT_FLOAT_EQ(miniGames->timerMiniGame1, 50.0f - c.seconds);  // no lower bound here
        EXPECT_FLOAT_EQ(miniGames->timerMiniGame2, -static_cast<float>(c.seconds));
    }
}

// A start followed by a quit or a kill within its first second, before any tick of the
// game clock: the next start pays nothing again, and a set-back clock is punished once.
TEST_F(OfflineEarnings, TheOfflineStepIsStoredSoAQuickQuitOrKillDoesNotPayItAgain) {
    setIncome(99);  // 1,200 gold a minute
    const struct {
        const char* what;
        double minutesAway;
        bool kill;  // else the quit's handling runs
        std::int64_t credit;
    } cases[] = {
        {"90 minutes, then a quit", 90, false, 32400},
        {"90 minutes, then a kill", 90, true, 32400},
        {"set back 10 minutes, then a quit", -10, false, -10800},
        {"set back 10 minutes, then a kill", -10, true, -10800},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        prefs->deleteAll();
        prefs->setString("LintParDataGold", "50000");
        prefs->setString("LintParDataTime", eng::num::formatDouble(nowMinutes() - c.minutesAway, 15));
        prefs->flush();
        db->gold = 0;
        ms->loadData();
        ASSERT_EQ(ms->goldWhileClosed, c.credit);
        clock.advance(0.5);
        if (!c.kill) db->saveAllData();

        // A kill keeps only what reached the file: the amount and the clock are there.
        auto onDisk = eng::PrefStore::open(dir / "prefs.db");
        EXPECT_EQ(onDisk->getString("LintParDataGold"), eng::num::formatInt(50000 + c.credit));
        EXPECT_EQ(onDisk->getString("LintParDataTime"), prefs->getString("LintParDataTime"));
        EXPECT_NEAR(*eng::num::parseDouble(onDisk->getString("LintParDataTime")), nowMinutes(), 1.0 / 60);
        onDisk.reset();
        db->gold = 0;
        clock.advance(0.5);
        ms->loadData();
        EXPECT_EQ(ms->goldWhileClosed, 0);
        EXPECT_EQ(db->gold, 50000 + c.credit);
    }
}

// The penalty for a set-back clock holds at the lowest amount instead of wrapping.
TEST_F(OfflineEarnings, PenaltySaturatesAtTheLowestGold) {
    setIncome(99);
    prefs->setString("LintParDataTime", eng::num::formatDouble(nowMinutes() + 10, 15));
    db->gold = std::numeric_limits<std::int64_t>::min() + 5;
    ms->loadData();
    EXPECT_EQ(ms->goldWhileClosed, -10800);
    EXPECT_EQ(db->gold, std::numeric_limits<std::int64_t>::min());
}

// No stored clock (a first run, a reset), or one that does not read as a number.
TEST_F(OfflineEarnings, NoReadableStoredClockMeansNoTimeHasPassed) {
    setIncome(99);
    for (const char* stored : {"", "yesterday", "1.2.3"}) {
        SCOPED_TRACE(stored);
        prefs->deleteAll();
        if (*stored) prefs->setString("LintParDataTime", stored);
        db->gold = 7;
        ms->timerWaitTukangKendang = 7200;
        ms->loadData();
        EXPECT_EQ(ms->goldWhileClosed, 0);
        EXPECT_EQ(db->gold, 7);
        EXPECT_FLOAT_EQ(ms->timerWaitTukangKendang, 7200);
        EXPECT_FALSE(ui->UIPopupLoadGame->activeSelf());
        EXPECT_FALSE(ui->UIPopupYes->activeSelf());
    }
}

}  // namespace
}  // namespace coretest
