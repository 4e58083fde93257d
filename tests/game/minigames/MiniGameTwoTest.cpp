// The horn game on the real main scene: what each release scores and sounds,
// the attempts within a play, the prize at the end, the inputs that hold the
// horn, and time counted in fixed steps whatever the frame rate.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "engine/Clock.h"
#include "engine/GameObject.h"
#include "engine/Haptics.h"
#include "engine/Input.h"
#include "engine/PrefStore.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/anim/Animator.h"
#include "engine/audio/Audio.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/core/DatabaseScript.h"
#include "game/core/GameScene.h"
#include "game/minigames/MiniGameTwo.h"
#include "game/minigames/MiniGameTwoButton.h"
#include "game/minigames/MiniGameTwoRules.h"
#include "game/persistence/StoreKeys.h"

#include "../MainSceneGame.h"

namespace {

namespace fs = std::filesystem;
using game::MiniGame2;
using game::horn::Release;

// Silent, but keeps the name of every clip it is asked to play.
class RecordingAudio : public eng::SilentAudioBackend {
public:
    // Keeps a reference to the caller's list, so the list has to outlive the backend.
    explicit RecordingAudio(std::vector<std::string>& played) : played_(played) {}
    // The name is noted first, then the silent backend does the rest, so the caller still gets a
    // voice id from it.
    eng::VoiceId play(const eng::AudioClip& clip, float volume, bool loop) override {
        played_.push_back(clip.name);
        return SilentAudioBackend::play(clip, volume, loop);
    }

private:
    std::vector<std::string>& played_;
};

// Runs the whole app on a fixed seed and a simulated clock, then drives the horn game's component
// directly. The tests set its public numbers and call its press and release methods, with frames()
// to let time pass in between.
class MiniGameTwo : public ::testing::Test {
protected:
    fs::path dir;
    // Declared before app, and so destroyed after it, because the audio backend inside the app
    // writes to this list.
    std::vector<std::string> played;
    std::unique_ptr<app::GameApp> app;
    // Owned by the scene, so it is valid only while app lives.
    MiniGame2* mg = nullptr;

    void SetUp() override {
        dir = testgame::freshDataDir("minigame2");
        app::GameConfig cfg;
        cfg.dataDir = dir;
        cfg.assetsDir = LP_ASSETS_DIR;
        cfg.seed = 7;
        app = std::make_unique<app::GameApp>(cfg, eng::Clock::simulated(*eng::Clock::parseIso("2026-03-05T10:00:00")),
                                             [this](eng::Runtime& rt) {
                                                 // Swaps in the recording backend, so the tests can
                                                 // tell which clips were asked for without making a
                                                 // sound.
                                                 rt.audio().setBackend(std::make_unique<RecordingAudio>(played));
                                                 rt.setHaptics(std::make_unique<eng::NullHaptics>());
                                             });
        ASSERT_TRUE(app->start()) << app->lastError();
        frames(2);
        eng::GameObject* root = app->runtime().scene().find("MiniGame2");
        ASSERT_NE(root, nullptr);
        mg = root->getComponent<MiniGame2>();
        ASSERT_NE(mg, nullptr);
        // Starts the play directly, past the trigger, the tutorial and the cool-down that lead to
        // it in the scheduler.
        mg->init();
        frames(1);  // its first frame
    }
    void TearDown() override {
        // The app is destroyed before the folder that holds its data is removed.
        app.reset();
        fs::remove_all(dir);
    }
    void frames(int n, float fps = 60) {
        for (int i = 0; i < n; ++i) app->runtime().frame(1.0f / fps);
    }
    // A band of height 100 (h = 50) centred at 400, the bar released at d = 400 - height.
    void releaseAt(int d) {
        mg->targetHeight = 100;
        mg->currentCorrectNumber = 400;
        // The press comes before the height is set, so the bar stands exactly where the case wants
        // it at the release. For d = 49 that is 351, for d = -50 it is 450. The list is cleared
        // after the press, which drops the horn tune and leaves only what the release plays.
        mg->pressingFunction();
        mg->currentControlledNumber = 400 - d;
        played.clear();
        mg->checkAfterPress();
    }
    // The horn counts as sounding only while its component is enabled and its object is active;
    // without a sound component it is off.
    bool hornOn() const { return mg->mySound && mg->mySound->isActiveAndEnabled(); }
};

TEST_F(MiniGameTwo, EachReleaseAgainstABandOfHundredScoresAndSoundsByItsDistance) {
    struct Case {
        int d;
        Release release;
        std::int32_t points;
        std::vector<std::string> sounds;
    };
    // The cases stand on both sides of each limit. With h = 50, green is -50 < d < 50, yellow is
    // 50 < d < 200, and d <= -50 is over the band. The limits 50 and 200 themselves score nothing.
    // The points are read from the component, so retuning the scores does not break the table.
    const Case cases[] = {
        {49, Release::Green, mg->scoreGreen, {"mg2_cheer"}},
        {-49, Release::Green, mg->scoreGreen, {"mg2_cheer"}},
        {0, Release::Green, mg->scoreGreen, {"mg2_cheer"}},
        {50, Release::Nothing, 0, {}},
        {51, Release::Yellow, mg->scoreYellow, {}},
        {120, Release::Yellow, mg->scoreYellow, {}},
        {199, Release::Yellow, mg->scoreYellow, {}},
        {200, Release::Nothing, 0, {}},
        {350, Release::Nothing, 0, {}},
        {-50, Release::Over, 0, {"mg2_fail"}},
        {-300, Release::Over, 0, {"mg2_fail"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("d = " + std::to_string(c.d));
        // Clears the score and the got-score mark of the case before; without it the points would
        // add up and a release after a hit would be ignored.
        mg->init();
        releaseAt(c.d);
        EXPECT_EQ(mg->lastRelease, c.release);
        EXPECT_EQ(mg->currentScore, c.points);
        EXPECT_EQ(mg->hasGotScore, c.points > 0);
        EXPECT_EQ(played, c.sounds);
        EXPECT_EQ(mg->txtScore->text, std::to_string(c.points));
        EXPECT_FALSE(hornOn());
    }
}

TEST_F(MiniGameTwo, AHitInTheGreenMakesTheChildCheerAWhile) {
    releaseAt(0);
    frames(2);
    EXPECT_EQ(mg->teloletKidAnimator->currentStateName(), "Happy");
    // With the two frames above this makes 92 frames, about 1.5 s, by which time the cheer has
    // ended by itself.
    frames(90);
    EXPECT_EQ(mg->teloletKidAnimator->currentStateName(), "Idle");
}

TEST_F(MiniGameTwo, TheBarIsColouredByWhereItStandsAgainstTheBand) {
    using game::horn::BarColour;
    // The arguments are the band's centre, the bar's height and the band's height. Bars at 351,
    // 350 and 450 give green, white and red, so both edges at distance 50 lie outside the green.
    EXPECT_EQ(game::horn::barColour(400, 400 - 49, 100), BarColour::Green);
    EXPECT_EQ(game::horn::barColour(400, 400 - 50, 100), BarColour::White);
    EXPECT_EQ(game::horn::barColour(400, 400 + 50, 100), BarColour::Red);
    mg->targetHeight = 100;
    mg->currentCorrectNumber = 400;
    // The bar is 60 above the centre, past the edge at 450. No button is held, so the frame
    // recolours the bar without moving it.
    mg->currentControlledNumber = 460;
    frames(1);
    EXPECT_EQ(mg->imageControl->getComponent<eng::Image>()->color, (eng::Color{1, 0, 0, 1}));
}

TEST_F(MiniGameTwo, HoldingRaisesTheBarFiveUnitsAStepAndSoundsARandomHornTune) {
    // Entering the game gives the start cue only: the horn waits for the button.
    EXPECT_EQ(std::count(played.begin(), played.end(), "mg2_start"), 1);
    // rfind with position 0 looks only at the start of the name, so it serves as a test for the
    // prefix.
    for (const std::string& name : played) EXPECT_EQ(name.rfind("mg2_telolet_", 0), std::string::npos) << name;
    played.clear();
    mg->pressingFunction();
    EXPECT_TRUE(hornOn());
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0].rfind("mg2_telolet_", 0), 0u) << played[0];
    frames(20);
    // 20 frames at 60 a second are 20 steps of 5 units, counted from the foot of the bar.
    EXPECT_EQ(mg->currentControlledNumber, 100);
}

TEST_F(MiniGameTwo, APressSoonAfterAMissGoesOnFromTheBarsHeight) {
    releaseAt(50);  // scores nothing; the next attempt is due in 0.5 s
    // The release at d = 50 left the bar at 350, and it stays there until the next attempt begins.
    const int height = mg->currentControlledNumber;
    frames(20);  // a third of a second
    mg->pressingFunction();
    frames(10);
    // Ten steps of 5 units on top of the kept height; had the press begun a new attempt, the bar
    // would stand at 50.
    EXPECT_EQ(mg->currentControlledNumber, height + 50);
    frames(60);  // the cancelled attempt does not come back while the horn is held
    // 70 steps held in all, 70 * 5 = 350. The 60 frames reach well past the moment the waiting
    // attempt was due, so a reset would show here.
    EXPECT_EQ(mg->currentControlledNumber, height + 350);

    mg->checkAfterPress();
    // 0.5 s is 30 steps, and the extra frame puts the check just past it.
    frames(31);  // left alone, the next attempt starts from the foot of the bar
    EXPECT_EQ(mg->currentControlledNumber, 0);
}

TEST_F(MiniGameTwo, PressesAfterAHitAreIgnoredUntilTheNextAttempt) {
    releaseAt(0);
    ASSERT_EQ(mg->currentScore, mg->scoreGreen);
    // Drops the cheer of the hit, so the list shows only what the ignored press and its release
    // would play.
    played.clear();
    mg->pressingFunction();
    EXPECT_FALSE(mg->isPressing);
    EXPECT_FALSE(hornOn());
    // Its release scores nothing either, though the bar still stands in the band.
    mg->checkAfterPress();
    EXPECT_EQ(mg->currentScore, mg->scoreGreen);
    EXPECT_TRUE(played.empty());

    frames(30);  // the next attempt: bar back at 0, presses taken again
    EXPECT_EQ(mg->currentControlledNumber, 0);
    EXPECT_FALSE(mg->hasGotScore);
    mg->pressingFunction();
    EXPECT_TRUE(mg->isPressing);
}

TEST_F(MiniGameTwo, TheScoreTurnsIntoWholeStarsStoredAtOnce) {
    struct Case {
        std::int32_t score, stars;
    };
    // A star costs 250 points and the rest is dropped: 499 gives 1, 500 gives 2 and 249 gives
    // none.
    for (const Case c : {Case{499, 1}, Case{500, 2}, Case{249, 0}, Case{0, 0}}) {
        SCOPED_TRACE(c.score);
        mg->init();
        auto& db = game::GameScene::get().db;
        // Read anew in each round, because the stars of the earlier cases stay in the database.
        const std::int32_t before = db.stars;
        mg->currentScore = c.score;
        // Leaves a single step on the timer, so the two frames below end the play with the score
        // just set.
        mg->timeGameOver = 1;
        frames(2);
        ASSERT_TRUE(mg->isFinished);
        EXPECT_EQ(db.stars, before + c.stars);
        // Stored with the result, not at the next save: quitting on the popup keeps them.
        EXPECT_EQ(app->runtime().prefs().getString(game::keys::kStars), std::to_string(before + c.stars));
        EXPECT_TRUE(mg->popupHasil->activeSelf());
        EXPECT_EQ(mg->popupHasil->find("txt_score")->getComponent<eng::Text>()->text, std::to_string(c.score));
        EXPECT_EQ(mg->popupHasil->find("txt_content_prize/Text")->getComponent<eng::Text>()->text,
                  std::to_string(c.stars));
    }
    // The division cuts towards zero, so -3 gives 0 and not -1.
    EXPECT_EQ(game::horn::starsFor(-250), -1);
    EXPECT_EQ(game::horn::starsFor(-3), 0);
}

TEST_F(MiniGameTwo, AHornHeldToTheEndStopsWithTheTimeAndScoresNothingAfter) {
    // Ten steps are left and twelve frames run, so the time ends while the horn is still held and
    // no release has come from the player.
    mg->timeGameOver = 10;
    mg->pressingFunction();
    frames(12);
    ASSERT_TRUE(mg->isFinished);
    EXPECT_FALSE(mg->isPressing);
    EXPECT_FALSE(hornOn());
    // Taken after the end, so only what the later press and release might add is judged.
    const std::int32_t score = mg->currentScore;
    played.clear();
    mg->pressingFunction();
    mg->checkAfterPress();
    frames(40);  // no attempt follows the result either
    EXPECT_EQ(mg->currentScore, score);
    EXPECT_FALSE(mg->isPressing);
    EXPECT_TRUE(played.empty());
}

TEST_F(MiniGameTwo, APlayLastsItsStepsAtAnyFrameRate) {
    for (float fps : {30.0f, 144.0f}) {
        SCOPED_TRACE(fps);
        mg->init();
        // 1400 steps at 60 a second: 23.3 s of game time.
        frames(static_cast<int>(23.2f * fps), fps);
        EXPECT_FALSE(mg->isFinished);
        frames(static_cast<int>(0.3f * fps), fps);
        EXPECT_TRUE(mg->isFinished);
    }
}

TEST_F(MiniGameTwo, TheSpaceKeyAndThePointerHoldTheHornTogether) {
    auto* button = mg->tombolTelolet->getComponent<game::MiniGame2Button>();
    ASSERT_NE(button, nullptr);
    ASSERT_EQ(button->miniGame2, mg);
    eng::Input& in = app->runtime().input();
    // The key is taken up when a frame runs, so a frame follows its press and its release, while
    // the pointer's calls act at once. The two overlap here: the horn may stop only when the last
    // of them lets go.
    in.pressSpace();
    frames(1);
    EXPECT_TRUE(mg->isPressing);
    button->onPointerDown({});
    in.releaseSpace();
    frames(1);
    EXPECT_TRUE(mg->isPressing);  // the finger still holds it
    button->onPointerUp({});
    EXPECT_FALSE(mg->isPressing);
    EXPECT_GT(mg->currentControlledNumber, 0);
}

TEST_F(MiniGameTwo, TheBandJumpsWithinItsRangeAndSizesItsThreeStripes) {
    auto heightOf = [&](const char* name) {
        return mg->imageTarget->find(name)->getComponent<eng::RectTransform>()->sizeDelta.y;
    };
    // Many draws, so that a range that is wrong at one end has a fair chance to show.
    for (int i = 0; i < 200; ++i) {
        mg->randomizeTarget();
        ASSERT_GE(mg->currentCorrectNumber, 200);
        ASSERT_LE(mg->currentCorrectNumber, mg->maxValue);
        ASSERT_GE(mg->targetHeight, 60);
        ASSERT_LE(mg->targetHeight, 160);
    }
    // The strips must fit the last draw: a band of 60 has strips of 60, 120 and 240.
    const float h = static_cast<float>(mg->targetHeight);
    EXPECT_EQ(heightOf("green"), h);
    EXPECT_EQ(heightOf("yellow"), 2 * h);
    EXPECT_EQ(heightOf("red"), 4 * h);
    // And it moves by itself every three seconds.
    const int before = mg->currentCorrectNumber * 1000 + mg->targetHeight;
    // The band is packed into one number as centre * 1000 + height, which is unambiguous because
    // the height stays below 1000. Three rounds of 180 frames are 9 s, well within a play. Each
    // round is compared with the start, and one of the three may match it, since a random jump can
    // land on the same band again.
    int changes = 0;
    for (int i = 0; i < 3; ++i) {
        frames(180);
        const int now = mg->currentCorrectNumber * 1000 + mg->targetHeight;
        changes += now != before;
    }
    EXPECT_GE(changes, 2);
}

}  // namespace
