// The controller's start-up in its fixed order, the probes, and the save on quit.
#include "CoreFixture.h"
#include "engine/Probe.h"
#include "engine/Resources.h"
#include "engine/Tween.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/TutorialScript.h"
#include "game/ui/UIManager.h"

namespace coretest {
namespace {

// Runs the controller's start-up against a scene built by hand and checks the state it leaves.
// Each test writes stored texts into prefs first and then calls start(), because start-up reads
// them while the objects wake. start() builds the scene's pieces, activates the controller, then
// the UI, and runs one frame; the tests then look at badges, flags, timers and objects. The later
// tests also cover the save on quit, the removal of the probes with the runtime, and the popup
// tweens.
class Startup : public CoreFixture {
protected:
    game::UIManager* ui = nullptr;
    eng::GameObject* giftBadge = nullptr;
    eng::Text* giftCount = nullptr;
    eng::GameObject* shareBadge = nullptr;
    eng::GameObject* tutorial = nullptr;
    eng::GameObject* drummer = nullptr;
    game::MiniGameManager* miniGames = nullptr;
    game::MissionManager* missions = nullptr;
    game::SoundEffectsHelper* sounds = nullptr;
    game::LEManager* texts = nullptr;
    game::ShakeControler* shake = nullptr;

    // The scene as the loader would leave it, started by activating the controller first.
    void start() {
        eng::Scene& s = rt->scene();
        rt->resources().setAssetsDir(dir / "assets");  // no templates: the start-up alone
        tutorial = s.createObject("Tutorial");
        tutorial->setActive(false);
        ms->tutorialScript = tutorial->addComponent<game::TutorialScript>();
        drummer = s.createObject("TukangKendang");
        drummer->setActive(false);
        ms->tukangKendang = drummer;
        ms->boxArisan = s.createObject("BoxArisan");
        // The controller makes the scene context itself, from the scene's pieces.
        game::GameScene::close(*ms);
        eng::GameObject* managers = s.createObject("Managers");
        miniGames = managers->addComponent<game::MiniGameManager>();
        missions = managers->addComponent<game::MissionManager>();
        sounds = managers->addComponent<game::SoundEffectsHelper>();
        texts = managers->addComponent<game::LEManager>();
        eng::GameObject* shakeObj = s.createObject("ShakeControl");
        shakeObj->setActive(false);  // no strokes in these tests
        shake = shakeObj->addComponent<game::ShakeControler>();

        eng::GameObject* uiObj = s.createObject("UI");
        // The UI stays inactive while its fields are filled in, so that it wakes with every
        // reference in place and only after the controller.
        uiObj->setActive(false);
        ui = uiObj->addComponent<game::UIManager>();
        ui->blackScreen = s.createObject("blackScreen");
        ui->btnDailyRewards = s.createObject("btnDailyRewards");
        giftBadge = s.createObject("icon_new", ui->btnDailyRewards);
        giftBadge->setActive(false);
        eng::GameObject* label = s.createObject("txt_notif", giftBadge);
        label->addComponent<eng::RectTransform>();
        giftCount = label->addComponent<eng::Text>();
        ui->UIWheelOfFortune = s.createObject("wheel");
        ui->UIWheelOfFortune->setActive(false);
        ui->MainUICaptureButton = s.createObject("btnCapture");
        shareBadge = s.createObject("icon_new", ui->MainUICaptureButton);
        shareBadge->setActive(false);

        gm->setActive(true);     // creation: controller, then player state
        uiObj->setActive(true);  // the shell wakes after the controller
        rt->frame(1.0f / 60);    // first frames
    }
};

TEST_F(Startup, FirstRunAfterTheOpeningStartsTheTutorialOnce) {
    prefs->setString("LintParDataOpening", "1");
    start();
    game::GameScene* scene = game::GameScene::current();
    ASSERT_NE(scene, nullptr);
    // Comparing addresses proves that the context refers to the very objects of the scene and not
    // to others of the same type.
    EXPECT_EQ(&scene->hub, ms);
    EXPECT_EQ(&scene->db, db);
    EXPECT_EQ(&scene->ui, ui);
    EXPECT_EQ(&scene->miniGames, miniGames);
    EXPECT_EQ(&scene->missions, missions);
    EXPECT_EQ(&scene->sounds, sounds);
    EXPECT_EQ(&scene->texts, texts);
    EXPECT_EQ(&scene->shake, shake);
    EXPECT_TRUE(tutorial->activeSelf());
    // The stored mark moves from 1 to 2 as the tutorial starts. The next test begins from 2 and
    // finds the tutorial left hidden, which is what makes it run once.
    EXPECT_EQ(prefs->getString("LintParDataOpening"), "2");
    EXPECT_FALSE(ui->blackScreen->activeSelf());
    EXPECT_EQ(prefs->getInt("LintParIsCloudSaving", -1), 0);
    EXPECT_EQ(db->arrayAchievementsUnlocked, std::vector<std::int32_t>(9, 0));
}

TEST_F(Startup, BadgeReflectsYesterdaysFlagsAndANewDayResetsThem) {
    prefs->setString("LintParDataOpening", "2");
    prefs->setString("LintParDataDateToday", "5");  // the 5th of last month: no reset
    prefs->setString("LintParDataDailyLongReward", "1");
    prefs->setString("LintParDataWheelOfFortune", "0");
    prefs->setString("LintParDataDailyReward", "2");
    start();
    EXPECT_FALSE(tutorial->activeSelf());
    EXPECT_TRUE(giftBadge->activeSelf());
    EXPECT_EQ(ms->notifGift, 2);
    EXPECT_EQ(giftCount->text, "2");
    // The stored day equals the clock's day, so the flags stay as they were, the share badge stays
    // dark and no video limit is written. The next test shows all three changing.
    EXPECT_EQ(prefs->getString("LintParDataWheelOfFortune"), "0");
    EXPECT_FALSE(shareBadge->activeSelf());
    EXPECT_FALSE(prefs->hasKey("LintParVideoAdsLimit"));
}

TEST_F(Startup, ANewDayOfTheMonthResetsTheDailyFlags) {
    // The clock stands on the 5th, so a stored 4 counts as a new day.
    prefs->setString("LintParDataDateToday", "4");
    prefs->setString("LintParDataDailyLongReward", "1");
    prefs->setString("LintParDataWheelOfFortune", "1");
    prefs->setString("LintParDataDailyReward", "2");
    start();
    // Lit after the reset: the new day's spin waits.
    EXPECT_TRUE(giftBadge->activeSelf());
    // The badge is worked out from the flags after they are cleared. Counting before the reset
    // would use the wheel flag that still says 1.
    EXPECT_EQ(giftCount->text, "2");
    for (const char* key : {"LintParDataDailyReward", "LintParDataDailyLongReward", "LintParDataWheelOfFortune"})
        EXPECT_EQ(prefs->getString(key), "0") << key;
    EXPECT_EQ(prefs->getString("LintParDataDateToday"), "5");
    EXPECT_TRUE(shareBadge->activeSelf());
    EXPECT_EQ(prefs->getInt("LintParVideoAdsLimit"), 2);
}

TEST_F(Startup, StoredStateIsLoadedAndTheDrummerResumes) {
    // The stored texts mix good and bad input: the padded gold is trimmed and read, the unreadable
    // stars leave 0, and the broken save document is replaced by a fresh object that gets a
    // SaveTime.
    prefs->setString("LintParDataGold", " 1234 ");
    prefs->setString("LintParDataRes", "many");
    prefs->setString("LintParDataWait", "100; 0; 25");
    prefs->setString("LintParSaveDataJson", "{not json");
    start();
    EXPECT_EQ(db->gold, 1234);
    EXPECT_EQ(db->stars, 0);
    EXPECT_TRUE(db->JSONSaveFile.is_object());
    EXPECT_TRUE(db->JSONSaveFile.contains("SaveTime"));
    EXPECT_TRUE(drummer->activeSelf());
    EXPECT_FLOAT_EQ(ms->timerActiveTukangKendang, 25);
    // The third stored number, 25, is time left on stage, so the drummer comes back. His wait is
    // then the full 7200 and not the stored 100.
    EXPECT_FLOAT_EQ(ms->timerWaitTukangKendang, 7200);
    EXPECT_FLOAT_EQ(ms->timerArisan, 90);
    EXPECT_FALSE(ms->boxArisan->activeSelf());

    auto& probes = eng::Probes::instance();
    EXPECT_EQ(probes.value("gold"), "1234");
    EXPECT_EQ(probes.value("timerActiveTukangKendang"), "25");
    EXPECT_EQ(probes.value("feverMode"), "false");
    EXPECT_EQ(probes.value("seated"), "0");

    ms->timerWaitMasKendangAd = 12;
    rt->quit();
    // The three timers are saved in the order they are read: the wait, the ad wait set just above,
    // and the active time.
    EXPECT_EQ(prefs->getString("LintParDataWait"), "7200; 12; 25");
    EXPECT_EQ(prefs->getString("LintParDataGold"), "1234");
    // The probe registry is a singleton that outlives the runtime. Probes left in it would go on
    // referring to destroyed objects, so destroying the runtime has to remove them.
    rt.reset();
    EXPECT_FALSE(eng::Probes::instance().has("gold"));
}

class StartupDrummer : public Startup, public ::testing::WithParamInterface<std::pair<const char*, bool>> {};

// The drummer is hidden before start-up, so a true here means that start-up showed him. A wait of
// zero or below puts him on show, and a wait of 100 keeps him away; the active time is 0 in each
// case.
TEST_P(StartupDrummer, AwayIsHiddenAndWaitingStays) {
    prefs->setString("LintParDataWait", GetParam().first);
    start();
    EXPECT_EQ(drummer->activeSelf(), GetParam().second);
    EXPECT_FLOAT_EQ(ms->timerActiveTukangKendang, 0);
}

INSTANTIATE_TEST_SUITE_P(Timers, StartupDrummer,
                         ::testing::Values(std::make_pair("0; 0; 0", true), std::make_pair("-5; 0; 0", true),
                                           std::make_pair("100; 0; 0", false)));

TEST_F(Startup, PopupsShrinkOutAndBounceBackFromFullSize) {
    start();
    eng::GameObject* popup = rt->scene().createObject("Popup");
    ms->hideWithBounceEffect(popup);
    for (int i = 0; i < 20; ++i) rt->frame(0.02f);
    EXPECT_FALSE(popup->activeSelf());
    // The shrink ends with the popup inactive and its scale back at 1. Were it left small, the
    // next show would start from that size.
    EXPECT_FLOAT_EQ(popup->localScale().x, 1);

    popup->setActive(true);
    ms->giveBounceEffect(popup, 1.1f);
    rt->frame(0.1f);
    // The bounce reaches its peak of 1.1 after 0.1 s and is back at 1 after another 0.1 s. The
    // tolerance allows for the rounding of stepped tweening.
    EXPECT_NEAR(popup->localScale().x, 1.1f, 1e-4);
    rt->frame(0.1f);
    EXPECT_NEAR(popup->localScale().x, 1.0f, 1e-4);
}

}  // namespace
}  // namespace coretest
