// The player's account on the game's server: signed in once per server
// address, its name shown in the online popup and changed there.
#include "../../server/ApiTestSupport.h"
#include "OnlineGame.h"
#include "game/localisation/LEManager.h"
#include "game/online/AccountFile.h"

namespace {

using namespace onlinetest;
using game::LEManager;

constexpr const char* kName = "PopupUI/UIPopupOnline/AccountContent/txt_username";
constexpr const char* kField = "PopupUI/UIPopupInput/BGContentInput";

class OnlineAccountTest : public OnlineGameTest {
protected:
    game::online::Account account() {
        std::string error;
        auto a = game::online::readAccount(game::online::accountFile(dataDir), error);
        EXPECT_TRUE(a) << error;
        return a.value_or(game::online::Account{});
    }
    // Through the name popup; the message shown afterwards ("" for none).
    std::string rename(const std::string& name) {
        press("PopupUI/UIPopupOnline/btn_gantiNama");
        EXPECT_TRUE(active("PopupUI/UIPopupInput"));
        type(kField, name);
        press("PopupUI/UIPopupInput/btn_ok");
        settle();
        if (!active(kMessage)) return "";
        const std::string shown = text(std::string(kMessage) + "/txt_content");
        press(std::string(kMessage) + "/btn_ok");
        return shown;
    }
};

TEST_F(OnlineAccountTest, SignedInOnceTheNameShownAndChangedInTheOnlinePopup) {
    startServer();
    startGame({server->baseUrl()});
    ASSERT_TRUE(settle());
    const game::online::Account first = account();
    EXPECT_EQ(first.server, server->baseUrl());
    press("MainUI/btnOnline");
    EXPECT_EQ(text(kName), first.displayName);
    EXPECT_FALSE(first.displayName.empty());

    EXPECT_EQ(rename("  Ratu Dangdut "), "");
    EXPECT_EQ(text(kName), "Ratu Dangdut");
    EXPECT_EQ(account().displayName, "Ratu Dangdut");
    press("PopupUI/UIPopupOnline/btn_gantiNama");
    EXPECT_EQ(fieldText(kField), "Ratu Dangdut");
    press("PopupUI/UIPopupInput/btn_ok");
    settle();

    // Names the server refuses keep the old one.
    for (const char* bad : {"   ",
                            "Ratu\x01"
                            "Dangdut"}) {
        EXPECT_EQ(rename(bad), LEManager::text("popupNamaTidakValid")) << bad;
        EXPECT_EQ(text(kName), "Ratu Dangdut");
    }

    // A new start on the same server keeps the account.
    startGame({server->baseUrl()});
    ASSERT_TRUE(settle());
    EXPECT_EQ(account().accountId, first.accountId);
    EXPECT_EQ(account().token, first.token);
    EXPECT_EQ(game->runtime().web().pending(), 0u);

    // Another server address signs in anew; the first server's token stays with it.
    lptest::ServerProcess other(lptest::withQuietServerHour({"--content", contentDir.string()}), root / "other");
    ASSERT_TRUE(other.running()) << other.errors();
    startGame({other.baseUrl()});
    ASSERT_TRUE(settle());
    EXPECT_EQ(account().server, other.baseUrl());
    EXPECT_NE(account().token, first.token);
    httplib::Client c(server->host(), server->port());
    const auto me = lptest::call(c, "GET", "/api/v1/me", first.token, "");
    EXPECT_EQ(me.status, 200) << "the first server still knows its account";
    game.reset();  // its open connections would hold up the other server's stop
}

TEST_F(OnlineAccountTest, OfflineTheNameCannotBeChanged) {
    startGame({""});
    press("MainUI/btnOnline");
    EXPECT_EQ(text(kName), LEManager::text("onlineOffline"));
    press("PopupUI/UIPopupOnline/btn_gantiNama");
    EXPECT_FALSE(active("PopupUI/UIPopupInput"));
    EXPECT_EQ(text(std::string(kMessage) + "/txt_content"), LEManager::text("popupFailInternetConnection"));
    EXPECT_EQ(game->runtime().web().pending(), 0u) << "offline: no request at all";
    EXPECT_FALSE(fs::exists(game::online::accountFile(dataDir)));
}

}  // namespace
