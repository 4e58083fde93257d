// The coupon box of a started game against the real lintar-server: the server
// decides, once per account (also after the game's data is wiped), and the
// hidden developer codes act only for an account with the developers' role.
#include <string>

#include "../../server/ApiTestSupport.h"
#include "OnlineGame.h"
#include "game/core/DatabaseScript.h"
#include "game/core/GameScene.h"
#include "game/localisation/LEManager.h"
#include "game/online/AccountFile.h"
#include "game/persistence/StoreKeys.h"

namespace {

using namespace onlinetest;
namespace keys = game::keys;
using game::LEManager;

class OnlineCouponTest : public OnlineGameTest {
protected:
    std::string db() const { return "sqlite:" + (root / "server" / "server.sqlite").string(); }
    void admin(std::vector<std::string> args) {
        fs::create_directories(root / "server");
        const auto r = lptest::admin(db(), std::move(args), root / "server");
        ASSERT_EQ(r.exitCode, 0) << r.err;
    }

    std::string accountId() {
        std::string error;
        auto a = game::online::readAccount(game::online::accountFile(dataDir), error);
        return a ? a->accountId : std::string();
    }
};

TEST_F(OnlineCouponTest, TheServerDecidesOncePerAccountAlsoAfterTheDataIsWiped) {
    admin({"coupon", "add", "LEBARAN", "5000"});
    admin({"coupon", "add", "SEKALI", "10", "--limit", "1"});
    admin({"coupon", "add", "LAMA", "10", "--until", "2020-01-01"});
    startServer();
    startGame({server->baseUrl()});
    ASSERT_TRUE(settle());
    const std::string fail = LEManager::text("textConfirmCouponFail");
    const std::string claimed = LEManager::text("textConfirmCouponClaimed");

    for (const char* near : {"lebaran", "LEBARAN ", "", "LAMA"}) EXPECT_EQ(redeem(near), fail) << '"' << near << '"';
    EXPECT_EQ(gold(), 0);
    const std::string paid = redeem("LEBARAN");
    EXPECT_EQ(paid.rfind(LEManager::text("textConfirmCouponSuccess") + " ", 0), 0u) << paid;
    EXPECT_EQ(paid.back(), '!');
    EXPECT_EQ(gold(), 5000);
    EXPECT_EQ(stored(keys::kCoupon), "LEBARAN");
    EXPECT_EQ(fieldText(std::string(kBox) + "/BGContentInput"), "") << "the field is emptied";
    EXPECT_EQ(redeem("LEBARAN"), claimed);
    EXPECT_EQ(redeem("SEKALI").rfind(LEManager::text("textConfirmCouponSuccess"), 0), 0u);
    EXPECT_EQ(gold(), 5010);

    // The game's data wiped, the account kept: the server remembers.
    const std::string id = accountId();
    ASSERT_FALSE(id.empty());
    game.reset();
    fs::remove_all(dataDir / "preferences.sqlite");
    fs::remove_all(dataDir / "backups");
    startGame({server->baseUrl()});
    ASSERT_TRUE(settle());
    EXPECT_EQ(gold(), 0);
    EXPECT_EQ(accountId(), id);
    EXPECT_EQ(redeem("LEBARAN"), claimed);
    EXPECT_EQ(gold(), 0);

    // Another account gets its own redemption; a used-up code is refused.
    game.reset();
    fs::remove(game::online::accountFile(dataDir));
    startGame({server->baseUrl()});
    ASSERT_TRUE(settle());
    EXPECT_NE(accountId(), id);
    EXPECT_EQ(redeem("SEKALI"), fail);
    EXPECT_EQ(redeem("LEBARAN").rfind(LEManager::text("textConfirmCouponSuccess"), 0), 0u);
    EXPECT_EQ(gold(), 5000);

    // The server gone: the connection-error text, nothing credited or stored.
    ::kill(server->pid(), SIGKILL);
    server->stop();
    EXPECT_EQ(redeem("LEBARAN"), LEManager::text("popupFailInternetConnection"));
    EXPECT_EQ(gold(), 5000);
    EXPECT_EQ(stored(keys::kCoupon), "LEBARAN");
}

TEST_F(OnlineCouponTest, HiddenCodesActOnlyForAnAccountWithTheDevelopersRole) {
    startServer();
    startGame({server->baseUrl()});
    ASSERT_TRUE(settle());
    prefs().setInt(keys::kCalendarCollected, 3);
    game::GameScene::get().db.gold = 700;
    const std::string fail = LEManager::text("textConfirmCouponFail");
    // An ordinary account: the codes are coupon attempts like any other.
    for (const char* code : {"rewinddaycnt5", "wipeprogress", "english"}) EXPECT_EQ(redeem(code), fail) << code;
    EXPECT_EQ(prefs().getInt(keys::kCalendarCollected), 3);
    EXPECT_EQ(gold(), 700);
    EXPECT_EQ(LEManager::currentLanguage(), LEManager::kIndonesian);

    admin({"grant-developer", accountId()});
    struct Case {
        const char* code;
        int before, after;
    };
    const Case cases[] = {
        {"rewinddaycnt5", 3, 0},
        {"rewinddaycnt-40", 3, 30},
        {"rewinddaycnt-99999999999", 3, 30},  // a count far beyond the calendar is clamped, not wrapped
        {"rewinddaycnt99999999999", 3, 0},
        {"rewinddaycnt2", 3, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        prefs().setInt(keys::kCalendarCollected, c.before);
        const std::string shown = redeem(c.code);
        EXPECT_EQ(shown.rfind("data daily reward mundur ", 0), 0u) << shown;
        EXPECT_EQ(prefs().getInt(keys::kCalendarCollected), c.after);
    }
    EXPECT_EQ(redeem("english"), "bahasa diset ke bahasa inggris");
    EXPECT_EQ(LEManager::currentLanguage(), LEManager::kEnglish);
    EXPECT_EQ(prefs().getInt(keys::kLanguage, 0), 0) << "the stored choice stays";
}

}  // namespace
