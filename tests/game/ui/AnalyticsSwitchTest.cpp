// The analytics switch: on for a new player, off once the player turns it off,
// and the choice outlives a restart.
#include "UiFixture.h"
#include "game/ui/AnalyticsSwitch.h"

namespace uitest {
namespace {

class AnalyticsSwitch : public UiFixture {};

TEST_F(AnalyticsSwitch, OnUntilThePlayerTurnsItOffAndTheChoiceIsKept) {
    ui->toggleTabActive = "active";
    ui->toggleTabNormal = "normal";
    ui->UIPopupOption = rt->scene().createObject("UIPopupOption", popupRoot);
    eng::GameObject* button = rt->scene().createObject("btn_analytics", ui->UIPopupOption);
    auto* img = button->addComponent<eng::Image>();

    EXPECT_TRUE(game::analyticsAllowed());
    ui->refreshAnalyticsOption();
    EXPECT_EQ(img->sprite, "active");

    ui->toggleAnalytics();
    EXPECT_FALSE(game::analyticsAllowed());
    EXPECT_EQ(prefs->getInt("LintParAnalyticsAllowed", -1), 0);
    EXPECT_EQ(img->sprite, "normal");
    ASSERT_TRUE(prefs->flush());
    EXPECT_FALSE(game::analyticsAllowed(*eng::PrefStore::open(dir / "prefs.db")));

    ui->toggleAnalytics();
    EXPECT_TRUE(game::analyticsAllowed());
    EXPECT_EQ(img->sprite, "active");
}

}  // namespace
}  // namespace uitest
