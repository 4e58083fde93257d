// The server checks of a started game against a real lintar-server: the update
// offer, the news, the fan comments and the online flag, the event cat in
// several time zones, the server's date.
#include <chrono>
#include <ctime>

#include "game/core/DatabaseScript.h"
#include "game/core/GameScene.h"
#include "game/online/FanCommentsDownload.h"
#include "game/persistence/StoreKeys.h"
#include "OnlineGame.h"

namespace {

using namespace onlinetest;
namespace keys = game::keys;

constexpr const char* kUpdatePopup = "PopupUI/UIPopupYesBtnLong";
constexpr const char* kNewsText = "PopupUI/UIPopupYesBig/BGContent/txt_content";
constexpr const char* kEventCat = "Cast/KucingKeberuntunganEvent";

// The fan comments keep out of a test that looks at the flag the version check writes.
void withoutCommentDownloads(eng::Runtime& rt) {
    rt.scene().find("Online")->getComponent<game::online::FanCommentsDownload>()->setEnabled(false);
}

TEST_F(OnlineGameTest, TheUpdateIsOfferedOnlyForANewerVersion) {
    startServer();
    struct Case {
        const char *app, *server;
        bool offered;
        const char* shown;  // the version the offer names
        int flag;           // LintParCheckOnline afterwards; -1: absent
    };
    const Case cases[] = {
        {"1.4", "1.4.1\n", true, "1.4.1", 1},
        {"1.4.1", "1.4.1", false, "", 1},
        {"1.2",
         "\xEF\xBB\xBF"
         "1.2.0\r\n",
         true, "1.2.0", 1},                            // 1.2 < 1.2.0, through a byte-order mark
        {"1.4", "<html>hello</html>", false, "", -1},  // not a version: nothing shown, the flag kept
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.server);
        fs::remove_all(dataDir);
        writeContent("latestVersion.txt", c.server);
        startGame({server->baseUrl(), c.app}, withoutCommentDownloads);
        ASSERT_TRUE(settle());
        EXPECT_EQ(active(kUpdatePopup), c.offered);
        if (c.offered) {
            const std::string content = text(std::string(kUpdatePopup) + "/txt_content");
            EXPECT_EQ(content.substr(content.size() - std::string(c.shown).size()), c.shown) << content;
            EXPECT_TRUE(active(std::string(kUpdatePopup) + "/btn_close"));
        }
        EXPECT_EQ(prefs().hasKey(keys::kCheckOnline) ? prefs().getInt(keys::kCheckOnline) : -1, c.flag);
    }
}

TEST_F(OnlineGameTest, NewsShowsOnlyAProperAnswer) {
    startServer();
    struct Case {
        const char* name;
        std::function<void()> prepare;
        std::string shown;
    };
    const std::string failed = "gagal memuat data";
    const Case cases[] = {
        {"news", [this] { writeContent("news.txt", "Lebaran sebentar lagi!\nAda kupon baru."); },
         "Lebaran sebentar lagi!\nAda kupon baru."},
        {"missing (404)", [this] { fs::remove(contentDir / "news.txt"); }, failed},
        {"too large (500)", [this] { makeContentTooLarge("news.txt"); }, failed},
    };
    startGame({server->baseUrl()});
    ASSERT_TRUE(settle());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.prepare();
        press("MainUI/btnOnline");
        // Pressed without a frame: no answer can have come yet.
        find("PopupUI/UIPopupOnline/btn_news")->getComponent<eng::Button>()->press();
        EXPECT_TRUE(active("PopupUI/UIPopupYesBig"));
        EXPECT_EQ(text(kNewsText), "Tunggu sebentar, ya...") << "the loading text first";
        ASSERT_TRUE(settle());
        EXPECT_EQ(text(kNewsText), c.shown);
        press("PopupUI/UIPopupYesBig/btn_ok");
        EXPECT_FALSE(active("PopupUI/UIPopupYesBig"));
    }
}

TEST_F(OnlineGameTest, OnlyAProperAnswerReplacesTheStoredComments) {
    startServer();
    writeContent("dataKomentarFansID.txt", "\xEF\xBB\xBFMantap bang!\nLagi dong!\n");
    writeContent("dataKomentarFansEN.txt", "Great!\nOne more!\n");
    startGame({server->baseUrl()});
    ASSERT_TRUE(settle());
    EXPECT_EQ(stored(keys::kCommentsID), "Mantap bang!\nLagi dong!\n");
    EXPECT_EQ(stored(keys::kCommentsEN), "Great!\nOne more!\n");
    EXPECT_EQ(prefs().getInt(keys::kCheckOnline, -1), 1);

    // A missing list (404), one the server cannot serve (500), an empty one: the stored lists stay.
    fs::remove(contentDir / "dataKomentarFansID.txt");
    makeContentTooLarge("dataKomentarFansEN.txt");
    startGame({server->baseUrl()});
    ASSERT_TRUE(settle());
    EXPECT_EQ(stored(keys::kCommentsID), "Mantap bang!\nLagi dong!\n");
    EXPECT_EQ(stored(keys::kCommentsEN), "Great!\nOne more!\n");
    EXPECT_EQ(prefs().getInt(keys::kCheckOnline, -1), 1);  // the server was reached
    writeContent("dataKomentarFansID.txt", " \n");
    startGame({server->baseUrl()});
    ASSERT_TRUE(settle());
    EXPECT_EQ(stored(keys::kCommentsID), "Mantap bang!\nLagi dong!\n");
}

// Seconds to add to the system clock so that it is `hour`:30 in UTC+7.
TEST_F(OnlineGameTest, TheEventCatComesInTheEveningOfTheDevicesZone) {
    struct Case {
        int serverHour;
        int zoneMinutes;
        const char* local;
        bool cat;
    };
    const Case cases[] = {
        {17, 7 * 60, "2026-03-05T17:30:00", true},  // UTC+7 17:30, server "17"
        {0, 0, "2026-03-05T17:30:00", true},        // UTC+0 17:30, server "0"
        {0, 7 * 60, "2026-03-05T00:20:00", false},  // UTC+7 00:20, server "0"
        {16, 8 * 60, "2026-03-05T17:10:00", true},  // UTC+8, server "16"
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.serverHour) + " at " + c.local);
        game.reset();  // its open connections would hold up the server's stop
        server.reset();
        startServer({"--clock-offset", std::to_string(lptest::clockOffsetForServerHour(c.serverHour))});
        fs::remove_all(dataDir);
        startGame({server->baseUrl(), "1.4", c.local, c.zoneMinutes},
                  [](eng::Runtime& rt) { EXPECT_FALSE(rt.scene().find(kEventCat)->activeSelf()); });
        ASSERT_TRUE(settle());
        EXPECT_EQ(active(kEventCat), c.cat);
        EXPECT_EQ(active("PopupUI/UIPopupYes"), c.cat);  // the event's message
    }
}

TEST_F(OnlineGameTest, TheServersDateIsKeptAndShowsThePerformerFourEntry) {
    startServer();
    const char* entry =
        "MainUI/UpgradeUI/Content/UpgradeUIParent/UIPageIAPUpgrade/panelUIIAPUpgrade/"
        "UIContentCharacterRamadan";
    startGame({server->baseUrl()}, [entry](eng::Runtime& rt) { rt.scene().find(entry)->setActive(false); });
    ASSERT_TRUE(settle());
    game::DatabaseScript& db = game::GameScene::get().db;
    // The server's date in UTC+7, read the same way as the server writes it.
    const std::time_t t = std::time(nullptr) + 7 * 3600;
    std::tm d{};
    gmtime_r(&t, &d);
    EXPECT_EQ(db.currentDate, d.tm_mday);
    EXPECT_EQ(db.currentMonth, d.tm_mon + 1);
    EXPECT_EQ(db.currentYear, d.tm_year + 1900);
    EXPECT_TRUE(game->runtime().scene().find(entry)->activeSelf());
}

}  // namespace
