// Addresses opened in the browser: the fan page by the stored language, and
// nothing but a web address ever reaches the browser.
#include "../../engine/LogCapture.h"
#include "OnlineGame.h"
#include "game/persistence/StoreKeys.h"
#include "game/ui/UIManager.h"

namespace {

using namespace onlinetest;

TEST_F(OnlineGameTest, TheFanPageFollowsTheStoredLanguageAndOnlyWebAddressesOpen) {
    startGame({""});
    game::UIManager& ui = game::GameScene::get().ui;
    ui.fbLink = {"https://fans.example/id", "https://fans.example/en"};
    struct Case {
        int stored;
        const char* opened;
    };
    // Any language but Indonesian is English, also a number beyond the two entries.
    for (const Case& c : {Case{0, "https://fans.example/id"}, Case{1, "https://fans.example/en"},
                          Case{5, "https://fans.example/en"}, Case{-2, "https://fans.example/en"}}) {
        prefs().setInt(game::keys::kLanguage, c.stored);
        lptest::LogCapture log;
        ui.openFBFanpage();
        EXPECT_NE(log.text().find(std::string("Open in the browser: ") + c.opened), std::string::npos) << c.stored;
    }
    for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)", "https://x.example/a b", "--help"}) {
        lptest::LogCapture log;
        ui.openURL(bad);
        EXPECT_EQ(log.text().find("Open in the browser"), std::string::npos) << bad;
        EXPECT_NE(log.text().find("Not a web address"), std::string::npos) << bad;
    }
}

}  // namespace
