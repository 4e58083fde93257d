// The analytics events on the real lintar-server: sent in batches, kept in the
// data folder while the server cannot be reached and sent by a later run, and
// neither kept nor sent while the player's switch is off.
#include <sqlite3.h>

#include <fstream>
#include <string>
#include <tuple>
#include <vector>

#include "../../server/ApiTestSupport.h"
#include "OnlineGame.h"
#include "StandInServer.h"
#include "game/online/AnalyticsSender.h"
#include "game/online/OnlineSettings.h"
#include "game/ui/AnalyticsSwitch.h"
#include "game/ui/UIManager.h"
#include "platform/Analytics.h"

namespace {

using namespace onlinetest;
using game::online::AnalyticsSender;
using Row = std::tuple<std::string, std::string, std::int64_t>;  // name, param, value

// Starts the game against a real server and looks at events from three sides: the sender's count,
// the queue file and the server's database. The sender is looked up again on each call because a
// test may end one game and start another.
class OnlineAnalyticsTest : public OnlineGameTest {
protected:
    AnalyticsSender& sender() {
        auto* s = game->runtime().scene().findObjectOfType<AnalyticsSender>();
        EXPECT_NE(s, nullptr);
        return *s;
    }
    fs::path queueFile() { return game::online::analyticsQueueFile(dataDir); }
    // The queue file holds one event per line. A missing file gives no lines, since a stream that
    // did not open ends the loop at once.
    std::vector<std::string> keptLines() {
        std::vector<std::string> lines;
        std::ifstream in(queueFile());
        for (std::string l; std::getline(in, l);) lines.push_back(l);
        return lines;
    }
    // What the server stored, in the order it arrived.
    std::vector<Row> stored() {
        std::vector<Row> rows;
        sqlite3* db = nullptr;
        const auto file = root / "server" / "server.sqlite";
        // Read-only, so looking can neither create nor change the server's storage. SQLite can
        // hand back a handle even when opening fails, so that path closes it too.
        if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
            ADD_FAILURE() << "no server storage at " << file;
            sqlite3_close(db);
            return rows;
        }
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "SELECT name, param, value FROM analytics_events ORDER BY rowid", -1, &st, nullptr);
        // A failed prepare leaves st null, which skips the loop and gives no rows; finalizing null
        // does nothing.
        while (st && sqlite3_step(st) == SQLITE_ROW)
            rows.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)),
                              reinterpret_cast<const char*>(sqlite3_column_text(st, 1)), sqlite3_column_int64(st, 2));
        sqlite3_finalize(st);
        sqlite3_close(db);
        return rows;
    }
    // Frames of play, so that the sender's time between batches passes.
    void play(float seconds) { frames(static_cast<int>(seconds * 60) + 1); }
};

// Covers both triggers in turn: a few events that wait for the interval, then a full batch that
// does not.
TEST_F(OnlineAnalyticsTest, EventsGoInBatchesBySizeAndAfterTheInterval) {
    fs::create_directories(root / "server");
    // The coupon is written straight into the storage before the server starts, which is why the
    // folder is made by hand first.
    const auto added = lptest::admin("sqlite:" + (root / "server" / "server.sqlite").string(),
                                     {"coupon", "add", "LEBARAN", "5000"}, root / "server");
    ASSERT_EQ(added.exitCode, 0) << added.err;
    startServer();
    startGame({server->baseUrl()});
    ASSERT_TRUE(settle());
    sender().sendIntervalSeconds = 0.5f;
    // The game's own events, from the actions that log them.
    game::UIManager& ui = game::GameScene::get().ui;
    ui.showPopupCharSelect();
    ui.showPopupStageSelect();
    ui.showPopupCredits();
    ASSERT_NE(redeem("LEBARAN"), "");
    platform::logAnalyticsEvent("sukses_beli_baru", "stage", 2);
    // Three popups, the coupon and the direct call make five. They are on disk before any sending,
    // so a crash would not lose them.
    EXPECT_EQ(keptLines().size(), 5u) << "kept until the server took them";
    ASSERT_TRUE(settle());
    EXPECT_TRUE(stored().empty()) << "fewer than a batch wait for the interval";
    // play(0.5f) runs 0.5 * 60 + 1 = 31 frames, one more than the half second needs.
    play(0.5f);
    ASSERT_TRUE(settle());
    // A text parameter is stored joined to its key, "kode=LEBARAN", with value 0; a numeric one
    // keeps its key in param and its number in value.
    const std::vector<Row> first = {{"click_char_selection", "", 0},
                                    {"click_stage_selection", "", 0},
                                    {"click_credits", "", 0},
                                    {"sukses_klaim_kupon", "kode=LEBARAN", 0},
                                    {"sukses_beli_baru", "stage", 2}};
    EXPECT_EQ(stored(), first);
    EXPECT_FALSE(fs::exists(queueFile()));

    // A full batch goes at once, without waiting for the interval.
    for (std::size_t i = 0; i < game::online::kAnalyticsBatchEvents; ++i)
        platform::logAnalyticsEvent("PlayTutorialStart");
    // No play() comes before this, so the batch size is what sends these events.
    ASSERT_TRUE(settle());
    EXPECT_EQ(stored().size(), first.size() + game::online::kAnalyticsBatchEvents);
    EXPECT_EQ(sender().waiting(), 0u);
}

TEST_F(OnlineAnalyticsTest, EventsLoggedWhileTheServerIsUnreachableAreSentByALaterRun) {
    startGame({"http://127.0.0.1:" + std::to_string(closedPort())});
    ASSERT_TRUE(settle());
    // The values 0 to 3 number the events, so the later comparison shows a lost, doubled or
    // reordered one.
    for (int i = 0; i < 4; ++i) platform::logAnalyticsEvent("sukses_beli_baru", "character", i);
    // A send that fails must leave all four waiting.
    sender().sendNow();
    ASSERT_TRUE(settle());
    EXPECT_EQ(sender().waiting(), 4u);
    // The first run has to end before the test adds lines to its queue file; the next run picks
    // the events up from there.
    game.reset();
    ASSERT_EQ(keptLines().size(), 4u);
    // Lines the game did not write are dropped; the others still go.
    std::ofstream(queueFile(), std::ios::app) << "{\"name\": 5}\n" << std::string(5000, 'x') << "\nnot json\n";

    startServer();
    startGame({server->baseUrl()});
    ASSERT_TRUE(settle());
    // The file held seven lines: the four events, one with a number as its name, one of 5000
    // characters and one that is not JSON. Only the four count.
    EXPECT_EQ(sender().waiting(), 4u);
    sender().sendNow();
    ASSERT_TRUE(settle());
    const std::vector<Row> want = {{"sukses_beli_baru", "character", 0},
                                   {"sukses_beli_baru", "character", 1},
                                   {"sukses_beli_baru", "character", 2},
                                   {"sukses_beli_baru", "character", 3}};
    EXPECT_EQ(stored(), want);
    EXPECT_FALSE(fs::exists(queueFile()));
}

TEST_F(OnlineAnalyticsTest, WithTheSwitchOffNothingIsKeptOrSent) {
    startServer();
    startGame({server->baseUrl()});
    ASSERT_TRUE(settle());
    platform::logAnalyticsEvent("click_credits");
    // One event is less than a batch, so it is still waiting when the switch goes off.
    ASSERT_EQ(sender().waiting(), 1u);
    game::setAnalyticsAllowed(false);
    // The drop is checked after a frame, so it need not happen inside the call that sets the
    // switch.
    frames(1);
    EXPECT_EQ(sender().waiting(), 0u) << "what waited is dropped";
    EXPECT_FALSE(fs::exists(queueFile()));
    // Enough events to fill a batch, followed by sendNow(), so that both ways of sending are tried
    // with the switch off.
    for (std::size_t i = 0; i < game::online::kAnalyticsBatchEvents; ++i) platform::logAnalyticsEvent("click_credits");
    sender().sendNow();
    ASSERT_TRUE(settle());
    EXPECT_EQ(sender().waiting(), 0u);
    EXPECT_FALSE(fs::exists(queueFile()));
    EXPECT_TRUE(stored().empty());

    game::setAnalyticsAllowed(true);
    platform::logAnalyticsEvent("click_stage_selection");
    sender().sendNow();
    ASSERT_TRUE(settle());
    // Only the event logged after switching on arrives; those logged before or during the off time
    // do not come back.
    const std::vector<Row> after = {{"click_stage_selection", "", 0}};
    EXPECT_EQ(stored(), after);
}

// The sender alone on a runtime of its own (no game needed): a full file drops its oldest events.
TEST(AnalyticsSenderFile, TheKeptEventsAreBoundedAndTheOldestGo) {
    const fs::path dir = fs::temp_directory_path() / ("lp-analytics-file-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // The settings are shared by the whole process, so they are saved here and put back at the end
    // for the tests that follow.
    const game::online::OnlineSettings before = game::online::onlineSettings();
    game::online::OnlineSettings settings;
    settings.dataDir = dir;
    game::online::setOnlineSettings(settings);
    {
        // The runtime gets a plain pointer to prefs, so prefs is declared first and destroyed
        // after it. The block ends both before the folder is removed.
        auto prefs = eng::PrefStore::open(dir / "prefs.db");
        // A simulated start time makes the "at" text of the events known in advance.
        eng::Clock clock = eng::Clock::simulated(*eng::Clock::parseIso("2026-03-05T10:00:00"));
        eng::Runtime rt(clock, prefs.get(), 7);
        auto* sender = rt.scene().createObject("Online")->addComponent<AnalyticsSender>();
        const std::size_t over = 7;
        for (std::size_t i = 0; i < game::online::kAnalyticsKeptEvents + over; ++i)
            sender->add({"sukses_beli_baru", "character", static_cast<std::int64_t>(i), {}, false});
        // Passing the limit drops kAnalyticsDroppedAtOnce events in one go, and the count expects
        // that to happen once: the room it makes takes the rest of the 7 extra events.
        const std::size_t kept = game::online::kAnalyticsKeptEvents + over - game::online::kAnalyticsDroppedAtOnce;
        EXPECT_EQ(sender->waiting(), kept);
        std::vector<std::string> lines;
        std::ifstream in(game::online::analyticsQueueFile(dir));
        for (std::string l; std::getline(in, l);) lines.push_back(l);
        ASSERT_EQ(lines.size(), kept);
        // The events are numbered from 0, so the first value left equals the number dropped, and
        // the last is the total minus one.
        EXPECT_EQ(nlohmann::json::parse(lines.front())["value"], game::online::kAnalyticsDroppedAtOnce);
        EXPECT_EQ(nlohmann::json::parse(lines.back())["value"], game::online::kAnalyticsKeptEvents + over - 1);
        EXPECT_EQ(nlohmann::json::parse(lines.back())["at"], "2026-03-05T10:00:00Z");

        // A typed text that is not UTF-8 is kept with its bad byte replaced; nothing throws.
        EXPECT_NO_THROW(sender->add({"sukses_klaim_kupon", "kode", 0, "AB\xFF", true}));
        std::ifstream again(game::online::analyticsQueueFile(dir));
        std::string last;
        for (std::string l; std::getline(again, l);) last = l;
        // EF BF BD is the UTF-8 form of U+FFFD, the replacement character, standing where the byte
        // FF was.
        EXPECT_EQ(nlohmann::json::parse(last)["param"], "kode=AB\xEF\xBF\xBD");
    }
    game::online::setOnlineSettings(before);
    fs::remove_all(dir);
}

// What goes to the server stays within what it takes: a long text parameter is cut on a character boundary.
TEST(AnalyticsEventJson, TextParametersAreCutWithinTheServersLimitOnACharacterBoundary) {
    // 13 bytes of "mission_name=", 85 more, then "é" three times: the second would end past byte 100.
    const platform::AnalyticsEvent e{"sukses_klaim_mission", "mission_name", 0,
                                     std::string(85, 'a') + "\xC3\xA9\xC3\xA9\xC3\xA9", true};
    const auto j = game::online::analyticsEventJson(e, "2026-03-05T10:00:00Z");
    const std::string param = j["param"];
    EXPECT_LE(param.size(), 100u);
    // 13 + 85 = 98 bytes, and the first two-byte "é" brings it to exactly 100, so one of the three
    // is kept.
    EXPECT_EQ(param, "mission_name=" + std::string(85, 'a') + "\xC3\xA9");
    EXPECT_TRUE(game::online::isSendableEvent(j));
    // An event with a text parameter leaves the number out altogether instead of sending 0.
    EXPECT_FALSE(j.contains("value"));
    // Both keys are there and both are strings, so having the right fields is not enough to be
    // sendable.
    EXPECT_FALSE(game::online::isSendableEvent(nlohmann::json{{"name", "x"}, {"at", "yesterday"}}));
}

}  // namespace
