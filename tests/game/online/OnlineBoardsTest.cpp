// The game service on the real lintar-server: achievement progress and the
// gold score reach the signed-in account, the options' two buttons open the
// game's own screens from the server's data, and a player who is not signed
// in is signed in instead.
#include <httplib.h>

#include <string>
#include <vector>

#include "OnlineGame.h"
#include "StandInServer.h"
#include "game/core/MainScript.h"
#include "game/localisation/LEManager.h"
#include "game/online/AccountFile.h"
#include "game/online/BoardScreens.h"
#include "game/online/ServerConnection.h"
#include "game/ui/UIManager.h"
#include "platform/GameService.h"

namespace {

using namespace onlinetest;
using game::LEManager;
namespace ach = platform::achievements;

constexpr const char* kLeaderboard = "PopupUI/UIPopupLeaderboard";
constexpr const char* kAchievements = "PopupUI/UIPopupAchievements";
constexpr const char* kMessage = "PopupUI/UIPopupYes";

// Passes every call to the service the game chose, and notes the reports and their answers in order.
struct Relay : platform::GameService {
    // Not owned, and followed without a null check, so it must be set before the relay is handed
    // to the game.
    platform::GameService* inner = nullptr;
    // Noted before the call is passed on, so a report that fails or is never answered still
    // counts.
    std::vector<std::string> sent;
    // Filled when the service answers, which can be later than the call and leaves this list
    // shorter than sent.
    std::vector<std::pair<std::string, bool>> answered;
    std::vector<std::int64_t> scores;
    // Counts openings of either screen.
    int screens = 0;
    void reportProgress(const std::string& id, double progress, std::function<void(bool)> done) override {
        sent.push_back(id);
        // The callback holds this, so the relay has to outlive every report still waiting for its
        // answer. The id is copied, and done may be empty.
        inner->reportProgress(id, progress, [this, id, done](bool ok) {
            answered.emplace_back(id, ok);
            if (done) done(ok);
        });
    }
    bool isSignedIn() const override { return inner->isSignedIn(); }
    void reportScore(const std::string& board, std::int64_t score, std::function<void(bool)> done) override {
        scores.push_back(score);
        inner->reportScore(board, score, std::move(done));
    }
    void showLeaderboard(const std::string& board) override {
        ++screens;
        inner->showLeaderboard(board);
    }
    void showAchievements() override {
        ++screens;
        inner->showAchievements();
    }
};

// Puts the relay between the game and its real service, so a test can compare what the game
// reported, what the server stored and what the screens show.
class OnlineBoardsTest : public OnlineGameTest {
protected:
    Relay relay;

    void TearDown() override {
        // The order matters: the game ends while the relay it calls still exists, then the global
        // pointer to the relay is cleared before the fixture is destroyed.
        game.reset();
        platform::setGameService(nullptr);
        OnlineGameTest::TearDown();
    }
    // Settling first lets the sign-in finish. The chosen service is fetched again at each start,
    // so a test can call this once more after a restart.
    void startOnline() {
        startGame({server->baseUrl()});
        ASSERT_TRUE(settle());
        relay.inner = platform::chosenGameService();
        ASSERT_NE(relay.inner, nullptr) << "a game with a server reports to it";
        ASSERT_TRUE(relay.inner->isSignedIn());
        platform::setGameService(&relay);
    }
    // Read from the file at each call, because a test may replace the account on the way. Without
    // an account the token is empty.
    std::string token() {
        std::string error;
        auto a = game::online::readAccount(game::online::accountFile(dataDir), error);
        return a ? a->token : std::string();
    }
    // Asks the server directly, past the game, with whichever account's token is given. Parsing
    // without exceptions turns a junk body into a discarded value, so nothing throws.
    nlohmann::json api(const std::string& path, const std::string& bearer) {
        httplib::Client c(server->host(), server->port());
        auto r = c.Get(path, {{"Authorization", "Bearer " + bearer}});
        EXPECT_TRUE(r && r->status == 200) << path;
        return r ? nlohmann::json::parse(r->body, nullptr, false) : nlohmann::json();
    }
    nlohmann::json achievement(const std::string& id) {
        // Kept in a named value because the loop below walks a part of it; a part of a temporary
        // could be gone before the first step.
        const auto all = api("/api/v1/achievements", token());
        for (const auto& a : all["achievements"])
            if (a["id"] == id) return a;
        ADD_FAILURE() << id << " not in " << all.dump();
        // Becomes a JSON null, which equals none of the values the tests expect, so they fail
        // there as well.
        return nullptr;
    }
    game::UIManager& ui() { return game::GameScene::get().ui; }
    std::string notice() { return text("MainUI/UINotif"); }
};

TEST_F(OnlineBoardsTest, GoldCrossingTwoThresholdsReportsBothInSlotOrderOncePerRunAndAgainAfterARestart) {
    startServer();
    startOnline();
    // One credit that passes a million and a billion together but stays far below a trillion.
    game::GameScene::get().hub.addGold(1'000'000'001);
    ASSERT_TRUE(settle());
    const std::vector<std::string> both = {ach::kMillionGold, ach::kBillionGold};
    EXPECT_EQ(relay.sent, both);
    ASSERT_EQ(relay.answered.size(), 2u);
    EXPECT_TRUE(relay.answered[0].second && relay.answered[1].second);
    EXPECT_EQ(achievement(ach::kMillionGold)["unlocked"], true);
    EXPECT_EQ(achievement(ach::kBillionGold)["progress"], 100);
    EXPECT_EQ(achievement(ach::kTrillionGold)["unlocked"], false);
    // The balance is still above both thresholds, so only the memory of the earlier reports holds
    // back new ones.
    game::GameScene::get().hub.addGold(5);
    ASSERT_TRUE(settle());
    EXPECT_EQ(relay.sent.size(), 2u) << "reported once per run";

    // A new run knows nothing of the earlier reports: the first credit reports both again and the
    // server takes the repeat without a change.
    platform::setGameService(nullptr);
    // Emptied only after it was taken out of service: a cleared relay has a null inner, which any
    // call would follow.
    relay = {};
    startOnline();
    // The balance of the first run was saved, so a single gold is enough to find both thresholds
    // passed.
    game::GameScene::get().hub.addGold(1);
    ASSERT_TRUE(settle());
    EXPECT_EQ(relay.sent, both);
    ASSERT_EQ(relay.answered.size(), 2u);
    EXPECT_TRUE(relay.answered[0].second && relay.answered[1].second);
    EXPECT_EQ(achievement(ach::kMillionGold)["progress"], 100);
}

// A score of zero is a real entry, unlike having no entry: the own row must appear with rank 1.
TEST_F(OnlineBoardsTest, PostingZeroGoldPostsZeroAndOpensTheLeaderboardWithTheOwnRank) {
    startServer();
    startOnline();
    ASSERT_EQ(gold(), 0);
    press("MainUI/btnOptions");
    press("PopupUI/UIPopupOption/GoogleContent/btn_leaderboard");
    // The own row is waited for too, since the board can be open before the server's answer has
    // filled it.
    ASSERT_TRUE(runUntil([this] { return active(kLeaderboard) && active(std::string(kLeaderboard) + "/MeRow"); }));
    // Asked from the server itself, to show that the zero was stored and not just drawn.
    const auto board = api("/api/v1/leaderboard/gold?top=10", token());
    ASSERT_TRUE(board["me"].is_object()) << board.dump();
    EXPECT_EQ(board["me"]["score"], 0);
    const std::string me = std::string(kLeaderboard) + "/MeRow/";
    EXPECT_EQ(text(me + "txt_rank"), "#1");
    EXPECT_EQ(text(me + "txt_score"), "0");
    EXPECT_EQ(text(me + "txt_name"), game::online::ServerConnection::find()->displayName());
    EXPECT_TRUE(active(std::string(kLeaderboard) + "/Rows/Row0"));
    // A single account has posted, so the second row stays hidden.
    EXPECT_FALSE(active(std::string(kLeaderboard) + "/Rows/Row1"));
    EXPECT_FALSE(active(std::string(kLeaderboard) + "/txt_status"));
    // Drawn over the options popup that opened it: the back key closes the board first.
    game->runtime().input().pressBack();
    // One back press is handled in one frame and closes one layer, so the options popup stays
    // open.
    frames(1);
    EXPECT_FALSE(active(kLeaderboard));
    EXPECT_TRUE(active("PopupUI/UIPopupOption"));
}

TEST_F(OnlineBoardsTest, TheLeaderboardTakesEachScoreFromItsOwnAccountOnly) {
    startServer();
    startOnline();
    game::GameScene::get().db.gold = 5000;
    ui().postScoreToLeaderboard();
    ASSERT_TRUE(settle());
    const std::string first = token();

    // A second device with its own account posts a smaller score; the first keeps its own.
    platform::setGameService(nullptr);
    game.reset();
    // Without its account file the next start signs in as a new player, which the different token
    // below confirms.
    fs::remove(game::online::accountFile(dataDir));
    // The relay's notes from the first device stay in it; this test does not look at them.
    startOnline();
    ASSERT_NE(token(), first);
    game::GameScene::get().db.gold = 100;
    ui().postScoreToLeaderboard();
    // The second row appears only when the server's list holds both accounts.
    ASSERT_TRUE(runUntil([this] { return active(std::string(kLeaderboard) + "/Rows/Row1"); }));
    const std::string rows = std::string(kLeaderboard) + "/Rows/";
    // Compared through the game's own number format, because 5000 may be shown with separators,
    // while 100 reads the same either way.
    EXPECT_EQ(text(rows + "Row0/txt_score"), game::GameScene::get().db.formatNumber(5000));
    EXPECT_EQ(text(rows + "Row1/txt_score"), "100");
    EXPECT_EQ(text(rows + "Row1/txt_name"), game::online::ServerConnection::find()->displayName());
    EXPECT_EQ(text(std::string(kLeaderboard) + "/MeRow/txt_rank"), "#2");
    // Each token gets its own score back, so the smaller post did not replace the first account's
    // 5000.
    EXPECT_EQ(api("/api/v1/leaderboard/gold", first)["me"]["score"], 5000);
    EXPECT_EQ(api("/api/v1/leaderboard/gold", token())["me"]["score"], 100);
}

TEST_F(OnlineBoardsTest, AFailedScoreReportSaysSoAndOpensNoBoard) {
    startServer();
    startOnline();
    // Stopped only after the sign-in, so the press goes on to the score report and fails there,
    // not at signing in.
    server->stop();
    ui().postScoreToLeaderboard();
    ui().postScoreToLeaderboard();  // a second press while the first waits does nothing more
    ASSERT_TRUE(runUntil([this] { return active(kMessage); }));
    EXPECT_EQ(text(std::string(kMessage) + "/txt_content"), LEManager::text("popupFailInternetConnection"));
    EXPECT_EQ(text(std::string(kMessage) + "/btn_ok"), LEManager::text("btnOkFormal"));
    EXPECT_FALSE(active(kLeaderboard));
    // A failed report has to end the posting state just as a successful one does.
    EXPECT_FALSE(ui().postingScore);
}

TEST_F(OnlineBoardsTest, TheAchievementsScreenShowsTheAccountsProgressLockedAndUnlocked) {
    startServer();
    startOnline();
    httplib::Client c(server->host(), server->port());
    // Posted to the server without the game knowing, so the 40% on the screen can only have come
    // from the server's answer.
    auto r = c.Post("/api/v1/achievements/" + std::string(ach::kSalon), {{"Authorization", "Bearer " + token()}},
                    R"({"progress": 40})", "application/json");
    ASSERT_TRUE(r && r->status == 200);
    // Just over a million: it unlocks the first achievement and leaves the billion one at 0%.
    game::GameScene::get().hub.addGold(1'000'001);
    ASSERT_TRUE(settle());
    press("MainUI/btnOptions");
    press("PopupUI/UIPopupOption/GoogleContent/btn_achievements");
    // Read straight after the press, before an answer can have been handled.
    EXPECT_EQ(text(std::string(kAchievements) + "/txt_status"), LEManager::text("boardLoading"));
    ASSERT_TRUE(runUntil([this] { return active(std::string(kAchievements) + "/Rows"); }));
    const std::string rows = std::string(kAchievements) + "/Rows/";
    // Rows follow the slot order: Row0 is the million, Row1 the billion and Row7 the salon
    // achievement.
    EXPECT_EQ(text(rows + "Row0/txt_progress"), LEManager::text("boardUnlocked"));
    EXPECT_EQ(text(rows + "Row1/txt_progress"), "0%");
    EXPECT_EQ(text(rows + "Row7/txt_progress"), "40%");
    // The bar takes a fraction from 0 to 1, so 40 percent must arrive as 0.4.
    auto fill = [&](int i) {
        return find(rows + "Row" + std::to_string(i) + "/Bar/Fill")->getComponent<eng::Image>()->fillAmount;
    };
    EXPECT_FLOAT_EQ(fill(0), 1.0f);
    EXPECT_FLOAT_EQ(fill(7), 0.4f);
    auto bg = [&](int i) { return find(rows + "Row" + std::to_string(i) + "/BG")->getComponent<eng::Image>()->color; };
    EXPECT_NE(bg(0), bg(7)) << "an unlocked row looks unlike a locked one";
    // Row1 at 0% and Row7 at 40% share a colour, so the colour follows the lock and not the
    // progress.
    EXPECT_EQ(bg(1), bg(7));
}

TEST_F(OnlineBoardsTest, NotSignedInBothButtonsSignInInsteadOfTheirAction) {
    // A server address is set but nothing answers there: the game has a service, yet its sign-in
    // fails.
    startGame({"http://127.0.0.1:" + std::to_string(closedPort())});
    ASSERT_TRUE(settle());
    // Wired by hand, because startOnline() insists on a finished sign-in.
    relay.inner = platform::chosenGameService();
    ASSERT_NE(relay.inner, nullptr);
    platform::setGameService(&relay);
    ASSERT_FALSE(relay.isSignedIn());
    for (const char* button : {"btn_leaderboard", "btn_achievements"}) {
        press("MainUI/btnOptions");
        press(std::string("PopupUI/UIPopupOption/GoogleContent/") + button);
        // The notice is there right after the press; the failure message comes only once the
        // attempt has ended.
        EXPECT_EQ(notice(), LEManager::text("notifCloudSignIn")) << button;
        ASSERT_TRUE(settle());
        EXPECT_EQ(text(std::string(kMessage) + "/txt_content"), LEManager::text("popupFailInternetConnection"))
            << "the failed sign-in is told";
        press(std::string(kMessage) + "/btn_ok");
    }
    // The relay saw neither a score nor a screen, so both buttons stopped before reaching the
    // service.
    EXPECT_TRUE(relay.scores.empty()) << "nothing is posted before a sign-in";
    EXPECT_EQ(relay.screens, 0);
    EXPECT_FALSE(active(kLeaderboard));
    EXPECT_FALSE(active(kAchievements));
}

TEST_F(OnlineBoardsTest, OfflineABoardSaysItCouldNotLoadAndTheBackKeyClosesItBeforeThePopupUnderIt) {
    startGame({""});
    press("MainUI/btnOnline");
    ASSERT_TRUE(active("PopupUI/UIPopupOnline"));
    // Opened on the component itself, because the options button would try to sign in first and
    // never reach the board offline.
    find(kLeaderboard)->getComponent<game::online::LeaderboardBoard>()->open();
    frames(1);
    EXPECT_EQ(text(std::string(kLeaderboard) + "/txt_status"), LEManager::text("boardLeaderboardFail"));
    EXPECT_FALSE(active(std::string(kLeaderboard) + "/MeRow"));
    game->runtime().input().pressBack();
    frames(1);
    EXPECT_FALSE(active(kLeaderboard)) << "drawn over the feature popups, so closed first";
    EXPECT_TRUE(active("PopupUI/UIPopupOnline"));
}

// A clock-penalty debt would be refused by a leaderboard service and read as a lost connection.
TEST_F(OnlineBoardsTest, ANegativeBalanceIsPostedAsZero) {
    platform::RecordingGameService service;
    // Signed in, so the press goes straight to posting the score.
    service.signedIn = true;
    platform::setGameService(&service);
    startGame({""});
    // Set directly on the database: -7500 must reach the service as 0.
    game::GameScene::get().db.gold = -7500;
    ui().postScoreToLeaderboard();
    ASSERT_EQ(service.scores().size(), 1u);
    EXPECT_EQ(service.scores()[0].score, 0);
    EXPECT_EQ(service.scores()[0].leaderboardId, platform::leaderboards::kGold);
    // The board is opened exactly once, after the report was accepted.
    EXPECT_EQ(service.screens(), std::vector<std::string>{platform::leaderboards::kGold});
}

// The screens' readers of the server's answers: anything but the documented shape is the failure line.
TEST(BoardAnswers, OnlyTheDocumentedShapesAreRead) {
    using nlohmann::json;
    game::online::LeaderboardPage page;
    EXPECT_TRUE(game::online::readLeaderboardPage(
        json::parse(R"({"top": [{"rank": 1, "displayName": "A", "score": 9}], "me": null})"), page));
    // A null "me" is a valid answer and means this account has no score yet.
    EXPECT_FALSE(page.posted);
    EXPECT_TRUE(game::online::readLeaderboardPage(json::parse(R"({"top": [], "me": {"rank": 3, "score": 0}})"), page));
    // The same page is read into again, so posted must be set anew each time. A score of 0 counts
    // as posted, and "me" needs no name.
    EXPECT_TRUE(page.posted);
    EXPECT_EQ(page.myRank, 3);
    // Refused in turn: no object, no "top", a rank given as text, a rank below 1, a name that is a
    // number, a score of 2^64 - 1 that does not fit a signed 64-bit number, and a "me" without a
    // score.
    for (const char* bad : {R"([])", R"({"me": null})", R"({"top": [{"rank": "1", "displayName": "A", "score": 9}]})",
                            R"({"top": [{"rank": 0, "displayName": "A", "score": 9}]})",
                            R"({"top": [{"rank": 1, "displayName": 5, "score": 9}]})",
                            R"({"top": [{"rank": 1, "displayName": "A", "score": 18446744073709551615}]})",
                            R"({"top": [], "me": {"rank": 1}})"})
        EXPECT_FALSE(game::online::readLeaderboardPage(json::parse(bad), page)) << bad;

    std::vector<game::online::AchievementState> states;
    EXPECT_TRUE(game::online::readAchievementStates(
        json::parse(R"({"achievements": [{"id": "achievement_salon", "progress": 12.5, "unlocked": false},
                                         {"id": "someone_else", "progress": 100, "unlocked": true}]})"),
        states));
    // There is one state for each of the game's eight slots, whatever the server sends. The
    // unknown id is skipped, the salon lands in slot 7, and slots the answer does not mention stay
    // at 0.
    ASSERT_EQ(states.size(), 8u);
    EXPECT_DOUBLE_EQ(states[7].progress, 12.5);
    EXPECT_EQ(states[0].progress, 0);
    // Refused in turn: an object in place of the list, an entry without progress and unlocked, a
    // progress above 100, and an id that is a number.
    for (const char* bad : {R"({"achievements": {}})", R"({"achievements": [{"id": "achievement_salon"}]})",
                            R"({"achievements": [{"id": "achievement_salon", "progress": 101, "unlocked": true}]})",
                            R"({"achievements": [{"id": 3, "progress": 1, "unlocked": false}]})"})
        EXPECT_FALSE(game::online::readAchievementStates(json::parse(bad), states)) << bad;
}

}  // namespace
