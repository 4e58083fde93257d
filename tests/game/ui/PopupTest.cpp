// The shell's notice line and the popups that the game fills: the welcome
// back, the name input and the language choice.
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/Registry.h"
#include "game/GameRegistry.h"
#include "game/localisation/LEManager.h"

namespace {

using game::LEManager;

// Drives a UIManager in the small UiFixture instead of the real scene. SetUp() makes the notice
// line and hands it to ui; popups such as UIPopupLoadGame are built by a test and assigned to ui
// before their show method is called. seconds() lets time pass, which moves the bounces and the
// delayed hiding of a notice, so the tests can look at the state before and after a timer ends.
class PopupTest : public uitest::UiFixture {
protected:
    eng::Text* notice = nullptr;
    void SetUp() override {
        // Has to run first, because it prepares the ui that the next lines use.
        UiFixture::SetUp();
        notice = text("UINotif", ui->MainUI);
        notice->gameObject()->setActive(false);
        ui->UINotif = notice;
    }
    bool noticeShown() const { return notice->gameObject()->activeSelf(); }
};

TEST_F(PopupTest, ASecondNoticeGetsItsFullTime) {
    ui->showNotifGeneric("Lagu baru siap!", 5);
    EXPECT_TRUE(noticeShown());
    EXPECT_EQ(notice->text, "Lagu baru siap!");
    seconds(3);
    ui->showNotifGeneric("Mantap!", 5);
    EXPECT_EQ(notice->text, "Mantap!");
    seconds(4.5f);  // 7.5 s: the first notice's time ran out at 5 s
    EXPECT_TRUE(noticeShown()) << "the first notice's hiding was cancelled";
    seconds(1);
    EXPECT_FALSE(noticeShown());
    // The effects of two notices must leave the scale where it began, or a later notice would
    // appear at another size.
    EXPECT_EQ(notice->gameObject()->localScale(), eng::Vec3::one());
}

TEST_F(PopupTest, HidingANoticeCancelsItsTimerSoTheNextKeepsItsOwn) {
    ui->showNotifGeneric("Satu", 5);
    seconds(2);
    ui->hideNotifGeneric();
    EXPECT_FALSE(noticeShown());
    // idDelayedCall names the pending hiding; hiding by hand must end it as well.
    EXPECT_FALSE(rt->tweens().isActive(ui->idDelayedCall));
    ui->showNotifGeneric("Dua", 2);
    // The second notice lasts 2 s, so it still shows after 1.5 s and is gone after 2.5 s.
    seconds(1.5f);
    EXPECT_TRUE(noticeShown());
    seconds(1);
    EXPECT_FALSE(noticeShown());
}

TEST_F(PopupTest, WelcomeBackJoinsTheTextsAndTheFormattedGoldWithNothingBetween) {
    // An absent translation would be empty on both sides of the comparison below and go unnoticed.
    ASSERT_FALSE(LEManager::text("popupLoad").empty());
    ASSERT_FALSE(LEManager::text("popupLoad2").empty());
    ui->UIPopupLoadGame = popup("UIPopupLoadGame", "Text");
    ms->goldWhileClosed = 1234567;
    ui->showPopupLoadGame();
    EXPECT_TRUE(ui->UIPopupLoadGame->activeSelf());
    EXPECT_EQ(textOf(ui->UIPopupLoadGame, "txt_content"),
              LEManager::text("popupLoad") + db->formatNumber(1234567) + LEManager::text("popupLoad2"));
}

TEST_F(PopupTest, NameInputButtonOnlyClosesThePopup) {
    ui->UIPopupInput = popup("UIPopupInput", "Text");
    auto* ok = ui->UIPopupInput->find("btn_ok")->getComponent<eng::Button>();
    // Stands for an action left from before: opening the popup must replace the listeners, not add
    // to them.
    ok->addListener([] { FAIL() << "an earlier action must be gone"; });
    ui->showPopupInput();
    ui->showPopupInput();  // opening twice still leaves one action
    EXPECT_TRUE(ui->UIPopupInput->activeSelf());
    EXPECT_EQ(ok->listenerCount(), 1);
    ok->press();
    EXPECT_FALSE(ui->UIPopupInput->activeSelf());
}

TEST_F(PopupTest, LanguageButtonOfTheHudOpensTheLanguageChoice) {
    ui->UIPopupLanguage = popup("UIPopupLanguage", "Text");
    eng::registerEngineComponents();
    game::registerGameComponents();
    // Found by name, the way a button's stored call refers to its method. The registry has to be
    // filled first by the two calls above.
    const auto* open = eng::ComponentRegistry::instance().findMethod("UIManager.showPopupLanguage");
    ASSERT_NE(open, nullptr);
    (*open)(*ui, eng::Json());
    EXPECT_TRUE(ui->UIPopupLanguage->activeSelf());
    seconds(0.5f);
    EXPECT_EQ(ui->UIPopupLanguage->localScale(), eng::Vec3::one()) << "the bounce comes back to full size";
}

TEST_F(PopupTest, AnOpeningWhileThePopupShrinksAwayKeepsItOpen) {
    ui->showPopupGeneric("Halo", "Oke");
    // Without a cancel, the end of this shrinking would switch off the popup opened again 0.1 s
    // later. The full second below runs past that end.
    ms->hideWithBounceEffect(ui->UIPopupYes);
    seconds(0.1f);
    ui->showPopupGeneric("Lagi", "Oke");
    seconds(1);
    EXPECT_TRUE(ui->UIPopupYes->activeSelf());
    EXPECT_EQ(ui->UIPopupYes->localScale(), eng::Vec3::one());
}

}  // namespace
