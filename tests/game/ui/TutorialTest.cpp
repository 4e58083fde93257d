// The first-run tutorial in the real main scene: what starts it, what each
// kind of step waits for, the HUD buttons it hides and gives back, its
// analytics events, the hole of the dark background, and a kill halfway.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "engine/GameObject.h"
#include "engine/Haptics.h"
#include "engine/Input.h"
#include "engine/PrefStore.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiQuery.h"
#include "game/core/MainScript.h"
#include "game/core/ShakeControler.h"
#include "game/persistence/StoreKeys.h"
#include "game/ui/TutorialHole.h"
#include "game/ui/TutorialScript.h"
#include "game/ui/UIManager.h"
#include "platform/Analytics.h"

#include "../MainSceneGame.h"

namespace {

namespace fs = std::filesystem;
namespace keys = game::keys;
namespace ev = game::tutorial_events;

// Each test boots the real game on a fresh data folder, usually through startAfterOpening, and
// then drives it frame by frame with simulated touches and phone movement. tut and ui are plain
// pointers into the running scene, so attach() has to look them up after a start before a test
// uses them. Checks read the tutorial's public state, the active flags of the HUD objects and the
// analytics log. That log lives outside the game object, so it carries over from one start to the
// next until it is cleared.
constexpr float kFrame = 1.0f / 60.0f;
constexpr eng::Vec2 kStage{640, 300};  // on the singer, away from every control

// The vibrator's requests, in order.
class RecordedHaptics : public eng::Haptics {
public:
    // Keeps a reference, not a copy, so the vector must outlive the runtime that owns this
    // recorder.
    explicit RecordedHaptics(std::vector<int>& out) : out_(out) {}
    void vibrate(int milliseconds) override { out_.push_back(milliseconds); }

private:
    std::vector<int>& out_;
};

class Tutorial : public ::testing::Test {
protected:
    fs::path dir;
    std::unique_ptr<app::GameApp> game;
    game::TutorialScript* tut = nullptr;
    game::UIManager* ui = nullptr;
    std::vector<int> vibrations;

    void SetUp() override {
        dir = testgame::freshDataDir("tutorial");
        game = testgame::mainSceneGame(dir);
        platform::clearLoggedAnalyticsEvents();
    }
    void TearDown() override {
        // vibrations is declared after game and would be destroyed before it. Resetting here ends
        // the game, and the recorder with it, while the vector still exists and before the folder
        // goes.
        game.reset();
        fs::remove_all(dir);
    }
    // A start right after the opening: the first frame starts the tutorial. acceleration: the
    // phone's reading from the first frame on.
    void startAfterOpening(const char* opening = "1", eng::Vec3 acceleration = {0, 0, 0}) {
        ASSERT_TRUE(game->start()) << game->lastError();
        attach();
        input().setAcceleration(acceleration);
        // Written after start() but before any frame, because the first frame is the one that acts
        // on this value.
        eng::Runtime::currentPrefs()->setString(keys::kOpening, opening);
        frames(2);
    }
    // Has to follow a successful start(). The kill test calls it a second time, so that the
    // pointers and the recorder belong to the new run.
    void attach() {
        eng::Scene& scene = game->runtime().scene();
        tut = scene.find("GameManager")->getComponent<game::MainScript>()->tutorialScript;
        ui = scene.find("UI")->getComponent<game::UIManager>();
        ASSERT_NE(tut, nullptr);
        game->runtime().setHaptics(std::make_unique<RecordedHaptics>(vibrations));
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) game->runtime().frame(kFrame);
    }
    eng::Input& input() { return game->runtime().input(); }
    // Press and release fall in separate frames, so one tap costs two frames, about 0.033 s of
    // game time.
    void tap(eng::Vec2 at = kStage) {
        input().beginTouch(0, at);
        frames(1);
        input().endTouch(0, at);
        frames(1);
    }
    // A sideways jolt of the phone, then lying still until the detectors settle.
    void shake() {
        input().setAcceleration({2, 0, 0});
        // With the 12 still frames below, one shake takes 15 frames, or 0.25 s.
        frames(3);
        input().setAcceleration({0, 0, 0});
        frames(12);
    }
    // Calls the button directly instead of sending a touch through the screen. The canPress()
    // check makes a button that can't be used fail with its path, and the frame afterwards lets
    // the press take effect.
    void press(eng::GameObject* o) {
        ASSERT_NE(o, nullptr);
        auto* b = o->getComponent<eng::Button>();
        ASSERT_TRUE(b && b->canPress()) << o->path() << " cannot be pressed";
        b->press();
        frames(1);
    }
    // Steps count from 1 and the array from 0: step 16 reads index 15. at() throws for a step
    // without a card.
    eng::GameObject* card(int step) const { return tut->tutStepsArray.at(static_cast<std::size_t>(step - 1)); }
    eng::GameObject* secondLine(int step) const { return card(step)->find("instructions"); }
    std::vector<eng::GameObject*> tabs() const {
        return {ui->tabMissionBtn, ui->tabCharBtn, ui->tabBusBtn, ui->tabRouteBtn, ui->tabIAPBtn};
    }
    std::vector<eng::GameObject*> feverStepButtons() const {
        return {ui->btnDailyRewards, ui->btnOptions, ui->btnExternalMusic};
    }
    // A null pointer counts as not shown, here and in noneShown. The two are not opposites: with
    // some buttons shown and others hidden, both return false.
    static bool allShown(const std::vector<eng::GameObject*>& objs) {
        return std::all_of(objs.begin(), objs.end(), [](eng::GameObject* o) { return o && o->activeSelf(); });
    }
    static bool noneShown(const std::vector<eng::GameObject*>& objs) {
        return std::none_of(objs.begin(), objs.end(), [](eng::GameObject* o) { return o && o->activeSelf(); });
    }
    static std::vector<std::string> eventNames() {
        std::vector<std::string> names;
        for (const auto& e : platform::loggedAnalyticsEvents()) names.push_back(e.name);
        return names;
    }
    static long count(const std::string& name) {
        const auto names = eventNames();
        return std::count(names.begin(), names.end(), name);
    }
};

TEST_F(Tutorial, StartsOnceAfterTheOpeningAtStepOneAndLogsOneStart) {
    startAfterOpening();
    ASSERT_TRUE(tut->running());
    EXPECT_EQ(eng::Runtime::currentPrefs()->getString(keys::kOpening), "2");
    EXPECT_EQ(tut->tutorialStep, 1);
    ASSERT_EQ(tut->tutStepsArray.size(), 16u);
    EXPECT_TRUE(card(1)->activeSelf());
    EXPECT_FALSE(card(2)->activeSelf());
    EXPECT_TRUE(tut->instructionAnimation->activeSelf());
    EXPECT_FALSE(tut->BGBlack->activeSelf());
    EXPECT_TRUE(noneShown(tabs()));
    EXPECT_FALSE(ui->btnLeftPanel->activeSelf());
    // Enabling and the first frame both reset to step 1; the run is logged as one start.
    EXPECT_EQ(count(ev::kStart), 1);
    // Step 1 leaves no kBegin event; the first one comes with step 2, as the list {2, 3, 4} in the
    // tap test shows.
    EXPECT_EQ(count(ev::kBegin), 0);
}

TEST_F(Tutorial, OtherOpeningValuesDoNotStartIt) {
    for (const char* opening : {"2", "", "0"}) {
        SCOPED_TRACE(opening);
        startAfterOpening(opening);
        EXPECT_FALSE(tut->running());
        EXPECT_TRUE(allShown(tabs()));
        // Ends this round so that the next one can start the same game object again. The log is
        // not cleared in between, so the count after the loop covers all three values.
        game->quit();
    }
    EXPECT_EQ(count(ev::kStart), 0);
}

TEST_F(Tutorial, TapStepsCountTapsAndShowTheSecondLine) {
    startAfterOpening();
    for (int i = 0; i < 2; ++i) tap();
    EXPECT_EQ(tut->tutorialStep, 1);
    tap();
    EXPECT_EQ(tut->tutorialStep, 2);
    for (int i = 0; i < 3; ++i) tap();
    ASSERT_EQ(tut->tutorialStep, 3);

    tap();
    EXPECT_FALSE(secondLine(3)->activeSelf());
    tap();
    EXPECT_TRUE(secondLine(3)->activeSelf()) << "the second tap shows the second line";
    // Two taps are already counted, and i from 2 to 18 adds 17 more. That makes 19, one short of
    // the goal.
    for (int i = 2; i < 19; ++i) tap();
    EXPECT_EQ(tut->tutorialStep, 3);
    tap();
    EXPECT_EQ(tut->tutorialStep, 4) << "the 20th tap advances";
    EXPECT_TRUE(tut->BGBlack->activeSelf());
    EXPECT_FALSE(tut->instructionAnimation->activeSelf());

    // Each step set is logged with its number.
    std::vector<std::int64_t> steps;
    for (const auto& e : platform::loggedAnalyticsEvents())
        if (e.name == ev::kBegin && e.param == ev::kStepParam) steps.push_back(e.value);
    EXPECT_EQ(steps, (std::vector<std::int64_t>{2, 3, 4}));
}

TEST_F(Tutorial, APhoneLyingStillAtTheStartIsNoInput) {
    // A resting phone still reports gravity. If the jump from no reading to (0, -1, 0) counted as
    // a shake, tapCount would not be 0 below, and the two taps could complete the three that step
    // 1 needs.
    startAfterOpening("1", {0, -1, 0});  // flat on the table from the first frame
    frames(30);
    EXPECT_EQ(tut->tapCount, 0);
    tap();
    tap();
    EXPECT_EQ(tut->tutorialStep, 1) << "two taps are not three";
}

TEST_F(Tutorial, ATapAndAShakeInOneFrameCountTwice) {
    startAfterOpening();
    // Step 3 needs 20 inputs, so the two counted here can't advance it.
    tut->setTutorialStep(3);
    input().beginTouch(0, kStage);
    input().setAcceleration({2, 0, 0});
    frames(1);
    input().endTouch(0, kStage);
    frames(1);
    EXPECT_EQ(tut->tapCount, 2);
}

TEST_F(Tutorial, ShakeStepsVibrateOnAdvancingOnlyWhenVibrationIsOn) {
    for (const bool vibrationOn : {true, false}) {
        SCOPED_TRACE(vibrationOn ? "vibration on" : "vibration off");
        startAfterOpening();
        // Both rounds record into the same vector, so the first round's entries have to go.
        vibrations.clear();
        ui->vibrateMute = vibrationOn ? 0.0f : 1.0f;
        // Pairs of a step and the shakes it needs: 5 for step 7 and 20 for step 10.
        for (const auto& [step, shakes] : {std::pair{7, 5}, std::pair{10, 20}}) {
            tut->setTutorialStep(step);
            EXPECT_EQ(tut->instructionAnimation->activeSelf(), true);
            shake();
            EXPECT_FALSE(secondLine(step)->activeSelf());
            shake();
            EXPECT_TRUE(secondLine(step)->activeSelf());
            // Stops one shake short. For 5 shakes, i takes 2 and 3, which makes 4 with the two
            // above; the shake after the loop is the fifth.
            for (int i = 2; i < shakes - 1; ++i) shake();
            EXPECT_EQ(tut->tutorialStep, step);
            shake();
            EXPECT_EQ(tut->tutorialStep, step + 1);
        }
        // Advancing gives one 2000 ms vibration. Two steps are completed in each round, hence 2
        // with vibration on.
        const long long longOnes = std::count(vibrations.begin(), vibrations.end(), 2000);
        EXPECT_EQ(longOnes, vibrationOn ? 2 : 0);
        if (!vibrationOn) {
            EXPECT_TRUE(vibrations.empty()) << "not even the shakes' own";
        }
        game.reset();  // the next case on a fresh install
        fs::remove_all(dir);
        game = testgame::mainSceneGame(dir);
    }
}

TEST_F(Tutorial, TheFeverStepsHideThreeButtonsAndTheLastCardBringsThemBackAndEnds) {
    startAfterOpening();
    game::MainScript& hub = *game->runtime().scene().find("GameManager")->getComponent<game::MainScript>();
    tut->setTutorialStep(14);
    ASSERT_TRUE(allShown(feverStepButtons()));
    // The limit of 400 taps keeps a meter that never fills from hanging the test; the step check
    // after the loop then fails instead.
    for (int i = 0; i < 400 && tut->tutorialStep == 14; ++i) {
        EXPECT_TRUE(allShown(feverStepButtons()));
        tap();
    }
    EXPECT_GT(hub.feverTimer / hub.feverTimerMax, 0.75f);
    EXPECT_EQ(tut->tutorialStep, 15) << "the stroke that passes three quarters advances";
    EXPECT_TRUE(noneShown(feverStepButtons()));
    for (int i = 0; i < 400 && !hub.feverMode; ++i) tap();
    ASSERT_TRUE(hub.feverMode);
    EXPECT_EQ(tut->tutorialStep, 16) << "the fever's start advances";

    // The fever may begin in either of the last tap's two frames, so 54 or 55 frames have passed
    // here, at most 0.917 s. The 8 frames below bring it to at least 62, or 1.033 s, just past the
    // one second.
    frames(54);  // 0.9 s into step 16
    EXPECT_TRUE(noneShown(feverStepButtons()));
    frames(8);
    EXPECT_TRUE(allShown(feverStepButtons())) << "back 1 s after step 16 began";

    // Drops the events of the earlier steps, so that the exact list below holds only what the
    // ending logs.
    platform::clearLoggedAnalyticsEvents();
    press(card(16)->find("btn_next"));
    EXPECT_FALSE(tut->running());
    EXPECT_EQ(eventNames(), (std::vector<std::string>{ev::kComplete, ev::kFinish}));
    EXPECT_TRUE(allShown(tabs()));
    EXPECT_TRUE(ui->btnLeftPanel->activeSelf());
    // The last card leads into the day's gift: the wheel first on a fresh install.
    EXPECT_TRUE(ui->UIWheelOfFortune->activeSelf() || ui->UIPopupDailyReward->activeSelf());
    frames(2);
    EXPECT_EQ(tut->gameObject()->getComponent<game::ShakeControlerRaw>(), nullptr);
}

TEST_F(Tutorial, ControlsAdvanceTheDarkStepsAndTheTabsComeBackOneByOneAtStepTwelve) {
    startAfterOpening();
    tut->setTutorialStep(11);
    ASSERT_TRUE(noneShown(tabs()));
    press(card(11)->find("btn_next"));
    EXPECT_EQ(tut->tutorialStep, 12);
    EXPECT_TRUE(ui->btnLeftPanel->activeSelf()) << "the left panel at once";
    EXPECT_TRUE(noneShown(tabs()));
    // press() already ran one frame, so this is the eighth since step 12 began, 0.133 s. The 60
    // below make 68, or 1.133 s.
    frames(7);  // 0.12 s
    EXPECT_TRUE(ui->tabMissionBtn->activeSelf());
    EXPECT_FALSE(ui->tabCharBtn->activeSelf());
    frames(60);  // past 1.1 s
    EXPECT_TRUE(allShown(tabs()));
}

TEST_F(Tutorial, EndedFromOutsideItGivesBackEveryButtonAndTheLeftPanel) {
    startAfterOpening();
    tap();
    ASSERT_FALSE(ui->btnLeftPanel->activeSelf());
    // Deactivating the object ends the tutorial without going through its steps, so the buttons
    // hidden at step 1 must come back from here.
    tut->gameObject()->setActive(false);
    EXPECT_TRUE(allShown(tabs()));
    EXPECT_TRUE(allShown(feverStepButtons()));
    EXPECT_TRUE(ui->btnLeftPanel->activeSelf());
}

TEST_F(Tutorial, ALoadedSaveEndsItAtStepTwelveAndTheTabsStillBounceIn) {
    startAfterOpening();
    for (int i = 0; i < 6; ++i) tap();
    ASSERT_EQ(tut->tutorialStep, 3);
    tut->setTutorialStep(12);
    // No frame runs between setting step 12 and this, so the tabs have had no time to return one
    // by one. They must all show at once, while their bounce still plays in the frames that
    // follow.
    tut->gameObject()->setActive(false);
    EXPECT_TRUE(allShown(tabs()));
    EXPECT_TRUE(ui->btnLeftPanel->activeSelf());
    // Starts at the resting scale, so only a real overshoot can lift it past 1.05. The 90 frames
    // leave 0.4 s after the last tab's start at 1.1 s for it to settle at exactly 1.
    float biggest = 1;
    for (int i = 0; i < 90; ++i) {  // 1.5 s
        frames(1);
        biggest = std::max(biggest, ui->tabIAPBtn->localScale().x);
    }
    EXPECT_GT(biggest, 1.05f) << "the last tab bounces from 1.1 s";
    EXPECT_FLOAT_EQ(ui->tabIAPBtn->localScale().x, 1.0f);
}

TEST_F(Tutorial, AStepBeyondTheCardsShowsNoCardAndTheNextEnds) {
    startAfterOpening();
    // There are 16 cards, so step 20 has none. Moving on from there ends the tutorial instead of
    // going to step 21.
    tut->setTutorialStep(20);
    for (eng::GameObject* c : tut->tutStepsArray) EXPECT_FALSE(c->activeSelf());
    tut->setNextTutorialStep();
    EXPECT_FALSE(tut->running());
}

TEST_F(Tutorial, TheHoleOpensOverTheGoldAndTheDarkCatchesTaps) {
    startAfterOpening();
    tut->setTutorialStep(4);
    frames(2);
    auto* hole = tut->BGBlack->getComponent<game::TutorialHole>();
    ASSERT_NE(hole, nullptr);
    ASSERT_FALSE(hole->area().empty());
    eng::Vec2 gold[4];
    ASSERT_TRUE(eng::ui::screenQuad(*game->runtime().scene().find("MainUI/ui_Duit")->rect(), gold));
    // Corners 0 and 2 are taken as opposite ones, so their midpoint is the centre of the gold
    // display.
    const eng::Vec2 middle{(gold[0].x + gold[2].x) / 2, (gold[0].y + gold[2].y) / 2};
    const auto hit = [](eng::Vec2 p) {
        eng::Graphic* g = eng::ui::raycastTop(p);
        return g ? g->gameObject()->path() : std::string("(none)");
    };
    // rfind with position 0 tests only the start of the string: it gives 0 when the path begins
    // with the prefix and npos otherwise.
    EXPECT_EQ(hit(middle).rfind("Tutorial/", 0), std::string::npos) << "the gold shows through: " << hit(middle);
    EXPECT_EQ(hit(kStage).rfind("Tutorial/BGBlack/", 0), 0u) << "the stage is dark and takes no tap";
    const int before = tut->tapCount;
    tap();
    EXPECT_EQ(tut->tapCount, before);
    EXPECT_EQ(tut->tutorialStep, 4);

    tut->setTutorialStep(5);  // no dark background: no hole either
    EXPECT_FALSE(tut->BGBlack->activeSelf());
}

TEST_F(Tutorial, AKillHalfwayDoesNotStartItAgain) {
    startAfterOpening();
    for (int i = 0; i < 6; ++i) tap();
    ASSERT_EQ(tut->tutorialStep, 3);
    // 70 frames are about 1.17 s. The "2" has to be in the store before the kill, or the next
    // start could find the old "1" and begin the tutorial again.
    frames(70);  // the game clock's tick flushes the store
    game->kill();
    ASSERT_TRUE(game->start()) << game->lastError();
    attach();
    frames(2);
    EXPECT_EQ(eng::Runtime::currentPrefs()->getString(keys::kOpening), "2");
    EXPECT_FALSE(tut->running());
    EXPECT_TRUE(allShown(tabs()));
    EXPECT_TRUE(allShown(feverStepButtons()));
    EXPECT_TRUE(ui->btnLeftPanel->activeSelf());
}

}  // namespace
