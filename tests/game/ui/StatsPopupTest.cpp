// The statistics: the record of play (time, gold earned, gold per minute of the
// last hour) and what it keeps in the store, and the popup's values in the real
// main scene.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../GameTestBase.h"
#include "../MainSceneGame.h"
#include "app/GameApp.h"
#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "game/core/DatabaseScript.h"
#include "game/core/GameScene.h"
#include "game/core/MainScript.h"
#include "game/ui/GoldChart.h"
#include "game/ui/PlayRecord.h"
#include "game/ui/PopupStats.h"
#include "game/ui/UIManager.h"

namespace {

using game::PlayRecord;

// The first tests drive a PlayRecord by hand: advance() takes the elapsed seconds and the current
// gold counter, adds up the rises, and keeps the totals and the gold of each minute in the store,
// where loadFromStore() finds them for another record. StatsPopup then starts the real main scene,
// opens the popup and changes the game's values beneath it, expecting texts and chart to follow
// with the next frame. Both parts depend on the record's first look at the counter being a
// starting point and not earnings.
class PlayRecordTest : public gametest::GameTestBase {
protected:
    PlayRecord* record = nullptr;
    void SetUp() override {
        startGame("lp-playrecord-", 7);
        record = fresh();
    }
    PlayRecord* fresh() {
        eng::GameObject* o = rt->scene().createObject("Record");
        // Kept inactive, so that the record advances by the test's own calls and not by the
        // frames.
        o->setActive(false);
        auto* r = o->addComponent<PlayRecord>();
        // All records of a test read the same store, so a second fresh() sees what the first one
        // saved.
        r->loadFromStore();
        return r;
    }
};

TEST_F(PlayRecordTest, CountsOnlyRisesOfTheGoldAndTheTimePlayed) {
    record->advance(0, 1000);  // the first look: what the counter holds is not earned now
    record->advance(1.0f, 1300);
    record->advance(1.0f, 300);  // a purchase
    record->advance(1.0f, 350);
    record->advance(0.5f, 350);
    // 1000 to 1300 gives 300, the fall to 300 gives nothing but becomes the new base, and 300 to
    // 350 gives 50: together 350.
    EXPECT_EQ(record->goldEarned(), 350);
    // 3.5 seconds have passed, and only whole seconds are reported.
    EXPECT_EQ(record->secondsPlayed(), 3);
    EXPECT_EQ(record->goldPerMinute(), (std::vector<std::int64_t>{350}));
    EXPECT_EQ(prefs->getString("LintParStatsGoldEarned"), "350");
    EXPECT_EQ(prefs->getString("LintParStatsPlayTime"), "3");
}

TEST_F(PlayRecordTest, KeepsTheLastHourMinuteByMinuteAndReadsItBack) {
    std::int64_t gold = 0;
    record->advance(0, gold);
    // 70 minutes, minute m earning m gold.
    for (int m = 1; m <= 70; ++m) {
        gold += m;
        // The minute is passed in two halves, with all its gold in the first, so the gain of m
        // clearly belongs to minute m.
        record->advance(30.0f, gold);
        record->advance(30.0f, gold);
    }
    gold += 5;
    record->advance(1.0f, gold);
    std::vector<std::int64_t> expected;
    // Sixty entries in all: the 59 finished minutes 12 to 70 and the running one. Minutes 1 to 11
    // have dropped out.
    for (int m = 12; m <= 70; ++m) expected.push_back(m);
    expected.push_back(5);  // the minute running now
    EXPECT_EQ(record->goldPerMinute(), expected);
    EXPECT_EQ(record->secondsPlayed(), 70 * 60 + 1);

    // Another run reads the finished minutes; the running one is not kept.
    PlayRecord* again = fresh();
    expected.back() = 0;
    EXPECT_EQ(again->goldPerMinute(), expected);
    // The total is 2485 + 5 = 2490. The last 5 are kept here, although the minute they were earned
    // in reads as 0 after loading.
    EXPECT_EQ(again->goldEarned(), 70 * 71 / 2 + 5);
    EXPECT_EQ(again->secondsPlayed(), 70 * 60 + 1);
}

TEST_F(PlayRecordTest, StoredTextsThatDoNotReadStartAgainEmpty) {
    const struct {
        // Each text is unreadable in its own way: letters, a negative number, more digits than 64
        // bits can hold, nothing at all. One bad entry discards the whole list of minutes, so "1;
        // x; 3" gives a single 0 and not 1 and 3.
        const char *seconds, *gold, *minutes;
    } cases[] = {{"abc", "-5", "1; x; 3"}, {"99999999999999999999", "", "4; -1"}};
    for (const auto& c : cases) {
        prefs->setString("LintParStatsPlayTime", c.seconds);
        prefs->setString("LintParStatsGoldEarned", c.gold);
        prefs->setString("LintParStatsGoldPerMinute", c.minutes);
        PlayRecord* r = fresh();
        EXPECT_EQ(r->secondsPlayed(), 0) << c.seconds;
        EXPECT_EQ(r->goldEarned(), 0) << c.gold;
        EXPECT_EQ(r->goldPerMinute(), (std::vector<std::int64_t>{0})) << c.minutes;
    }
}

TEST(StatsTexts, PlayTimeAndSongFactors) {
    EXPECT_EQ(game::formatPlayTime(0), "00:00:00");
    // Hours run on past a day instead of turning into days.
    EXPECT_EQ(game::formatPlayTime(125 * 3600 + 4 * 60 + 9), "125:04:09");
    game::SongFactors f;
    f.popularity = 1.2f;
    f.fever = 3;
    f.drummer = 2;
    // The two cats share one factor, the second in the text: 1 with none, 2 with one and 3 with
    // both. The product is 1.2 * 3 * 3 * 2 = 21.6.
    f.luckyCat = f.eventCat = true;
    EXPECT_EQ(game::formatSongFactors(f), "1.2 \u00d7 3 \u00d7 3 \u00d7 2 = 21.6");
    f = {};
    f.popularity = 1.1f;
    EXPECT_EQ(game::formatSongFactors(f), "1.1 \u00d7 1 \u00d7 1 \u00d7 1 = 1.1");
}

class StatsPopup : public ::testing::Test {
protected:
    // Declared before game, whose initialiser uses it; members are initialised in the order of
    // declaration.
    std::filesystem::path dir = testgame::freshDataDir("stats");
    std::unique_ptr<app::GameApp> game = testgame::mainSceneGame(dir);
    void TearDown() override {
        game.reset();
        std::filesystem::remove_all(dir);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) game->runtime().frame(1.0f / 60.0f);
    }
    // Expects the child and its Text to exist; there is no check for null.
    static std::string textOf(eng::GameObject* popup, const char* name) {
        return popup->find(name)->getComponent<eng::Text>()->text;
    }
};

TEST_F(StatsPopup, ShowsTheValuesOfTheGameAsTheyChange) {
    ASSERT_TRUE(game->start()) << game->lastError();
    // These frames must run before the gold is added: the record's first look at the counter earns
    // nothing, so goldEarnedData would otherwise miss the 1500.
    frames(5);
    game::GameScene& scene = game::GameScene::get();
    scene.db.stars = 42;
    scene.hub.kucingKeberuntungan->setActive(true);
    scene.hub.kucingKeberuntunganEvent->setActive(false);
    scene.hub.feverMode = true;
    scene.hub.feverTimer = scene.hub.feverTimerMax;  // the fever lasts through the checks
    scene.hub.timerActiveTukangKendang = 0;
    scene.hub.addGold(1500);
    scene.db.characterBonusMultiplier = 1.2f;  // as an upgrade leaves it
    scene.ui.showPopupStats();
    eng::GameObject* popup = scene.ui.UIPopupStats;
    ASSERT_TRUE(popup->activeSelf());
    frames(1);
    EXPECT_EQ(textOf(popup, "coinData"), scene.db.formatNumber(1500));
    EXPECT_EQ(textOf(popup, "starsData"), "42");
    EXPECT_EQ(textOf(popup, "popularityData"), "1.2") << "the shortest text of the float";
    EXPECT_EQ(textOf(popup, "totalTarifData"), std::to_string(scene.db.getGoldTotalTarif()));
    EXPECT_EQ(textOf(popup, "goldEarnedData"), scene.db.formatNumber(1500));
    // One cat gives 2, the fever 3 and no drummer 1, so 1.2 * 2 * 3 * 1 = 7.2.
    EXPECT_EQ(textOf(popup, "factorsData"), "1.2 \u00d7 2 \u00d7 3 \u00d7 1 = 7.2");

    // Every frame while it shows.
    scene.db.stars = 43;
    scene.hub.kucingKeberuntungan->setActive(false);
    scene.hub.timerActiveTukangKendang = 30;
    scene.db.characterBonusMultiplier = 1.5f;
    frames(1);
    EXPECT_EQ(textOf(popup, "starsData"), "43");
    // Without a cat and with the drummer it is 1.5 * 1 * 3 * 2 = 9, written without decimals.
    EXPECT_EQ(textOf(popup, "factorsData"), "1.5 \u00d7 1 \u00d7 3 \u00d7 2 = 9");
    const std::string played = textOf(popup, "playTimeData");
    // Just over a second, so the text in whole seconds must change at least once.
    frames(61);
    EXPECT_NE(textOf(popup, "playTimeData"), played);

    // The chart: the minute running now is the last bar, as high as the best minute.
    auto* chart = popup->find("Chart/Bars")->getComponent<game::GoldChart>();
    ASSERT_NE(chart, nullptr);
    ASSERT_EQ(chart->bars.size(), PlayRecord::kMinutes);
    // All the gold came in the running minute, which makes it the best one and its bar full
    // height; the oldest minute has none, so its bar has height 0.
    EXPECT_FLOAT_EQ(chart->bars.back()->getComponent<eng::RectTransform>()->anchorMax.y, 1.0f);
    EXPECT_FLOAT_EQ(chart->bars.front()->getComponent<eng::RectTransform>()->anchorMax.y, 0.0f);
}

}  // namespace
