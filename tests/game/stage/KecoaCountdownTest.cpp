// The cockroach's countdown in game steps and the overlay that any click closes,
// on a small scene of their own.
#include "../GameTestBase.h"

#include "engine/Input.h"
#include "engine/ui/Button.h"
#include "game/stage/ClickToSetUnactive.h"
#include "game/stage/KecoaManager.h"
#include "game/ui/TutorialScript.h"

namespace {

// Runs the cockroach manager on a scene built by hand, where a test writes the countdown straight
// into the manager's timer and then steps the game in sixtieths of a second until it ends. From
// outside, the cockroach's visit is just an object going active, so the tests read its active
// state, its turn and the timer afterwards. Swats are started through the manager and overlap a
// countdown or the manager's own removal. The last two tests use the same running game for the
// click overlay, once in shorter frames and once against a component that opens it.
class KecoaCountdown : public gametest::GameTestBase {
protected:
    game::KecoaManager* km = nullptr;
    eng::GameObject* bug = nullptr;

    void SetUp() override {
        startGame("lp-kecoa-", 11);
        eng::GameObject* root = rt->scene().createObject("KecoaManager");
        bug = rt->scene().createObject("Kecoa", root);
        bug->addComponent<eng::Button>();
        bug->setActive(false);
        km = root->addComponent<game::KecoaManager>();
        km->kecoa = bug;
        km->kecoaChild = rt->scene().createObject("Body", bug);
        km->sandal = rt->scene().createObject("Sandal", root);
        km->sandal->setActive(false);
    }
    void step() { rt->frame(1.0f / 60.0f); }
    // Steps until the cockroach shows; the steps it took, or -1 after `limit`.
    long long stepsUntilShown(long long limit) {
        // Counts from 1, so a timer of N is expected to show the cockroach on the Nth step: 3
        // gives 3.
        for (long long n = 1; n <= limit; ++n) {
            step();
            if (bug->activeSelf()) return n;
        }
        return -1;
    }
};

TEST_F(KecoaCountdown, AtSixtyFramesASecondItComesBackFortyFiveToNinetySecondsLater) {
    km->timer = 3;
    ASSERT_EQ(stepsUntilShown(3), 3) << "the scene's first countdown";
    long long shortest = 1 << 30, longest = 0;
    for (int round = 0; round < 12; ++round) {
        bug->setActive(false);  // swatted
        const long long n = stepsUntilShown(5400);
        // 2700 steps are 45 s at 60 a second and 5400 are 90 s. The -1 of a round that runs past
        // the limit fails here too, so both ends are checked.
        ASSERT_GE(n, 2700) << "round " << round;
        shortest = std::min(shortest, n);
        longest = std::max(longest, n);
    }
    EXPECT_LT(shortest, longest) << "each countdown is drawn anew";
}

TEST_F(KecoaCountdown, AShownCockroachIsTurnedAgainByEachLaterCountdown) {
    km->timer = 1;
    step();
    ASSERT_TRUE(bug->activeSelf());
    const float first = bug->localEuler().z;
    EXPECT_GE(first, 0.0f);
    EXPECT_LE(first, 360.0f);
    km->timer = 1;
    step();
    EXPECT_TRUE(bug->activeSelf());
    EXPECT_NE(bug->localEuler().z, first);
}

TEST_F(KecoaCountdown, NoCockroachDuringTheTutorialOnlyANewCountdown) {
    eng::GameObject* tut = rt->scene().createObject("Tutorial");
    ms->tutorialScript = tut->addComponent<game::TutorialScript>();
    km->timer = 1;
    step();
    EXPECT_FALSE(bug->activeSelf());
    // The ended countdown is replaced even though nothing showed, and the new one lies in the
    // usual 45 to 90 s.
    EXPECT_GE(km->timer, 2700);
    EXPECT_LE(km->timer, 5400);
    tut->setActive(false);  // the tutorial is over
    km->timer = 1;
    step();
    EXPECT_TRUE(bug->activeSelf());
}

TEST_F(KecoaCountdown, ACountdownEndingDuringASwatLeavesTheNextVisitToTheNextCountdown) {
    km->timer = 1;
    step();
    ASSERT_TRUE(bug->activeSelf());
    km->hitAndGetMoney();
    km->timer = 18;  // ends 0.3 s in, after the cockroach went and before the sandal goes
    for (int i = 0; i < 41; ++i) step();
    EXPECT_FALSE(bug->activeSelf()) << "the swat took it away";
    EXPECT_FALSE(km->swatting());
    // The 18 ran out in the loop's 18th step and a new draw of at least 2700 replaced it; the 23
    // steps left can take off no more than 23, so this floor has room to spare.
    EXPECT_GE(km->timer, 2700 - 41);
}

// The calls of a swat belong to the manager: gone with it, they never run.
TEST_F(KecoaCountdown, AManagerRemovedInTheMiddleOfASwatLeavesNothingBehind) {
    km->timer = 1;
    step();
    km->hitAndGetMoney();
    const std::int64_t gold = db->gold;
    rt->scene().destroy(km->gameObject());
    // One second, longer than the 41 steps after which the test above finds a swat finished, so a
    // late payment would have come by now.
    for (int i = 0; i < 60; ++i) step();
    EXPECT_EQ(db->gold, gold);
    EXPECT_EQ(rt->scene().find("KecoaManager"), nullptr);
}

// The game steps 60 times a second; a window drawing 144 frames a second has frames without a step.
TEST_F(KecoaCountdown, TheOverlayClosesOnEveryClickAlsoInFramesWithoutAGameStep) {
    eng::GameObject* overlay = rt->scene().createObject("Overlay");
    overlay->addComponent<game::ClickToSetUnactive>();
    rt->frame(1.0f / 144.0f);
    int closed = 0;
    // Twenty rounds of three frames at 1/144 s make 60 frames but only some 25 game steps, so
    // clicks fall in frames with and without a step.
    for (int click = 0; click < 20; ++click) {
        overlay->setActive(true);
        rt->frame(1.0f / 144.0f);  // opened: stays
        ASSERT_TRUE(overlay->activeSelf());
        switch (click % 3) {
            case 0: rt->input().pressMouse(); break;
            case 1: rt->input().beginTouch(0, {100, 100}); break;
            default: rt->input().pressBack(); break;
        }
        rt->frame(1.0f / 144.0f);
        if (!overlay->activeSelf()) ++closed;
        // Both are let go whichever was used, so the next round's press is a new one.
        rt->input().releaseMouse();
        rt->input().endTouch(0, {100, 100});
        rt->frame(1.0f / 144.0f);
    }
    EXPECT_EQ(closed, 20);
}

// A button that opens the overlay on the click's own frame, before the overlay's check.
class Opener : public eng::ComponentT<Opener> {
public:
    static constexpr const char* kTypeName = "Opener";
    eng::GameObject* overlay = nullptr;
    void update() override {
        if (eng::Runtime::get().input().mouseButtonDown()) overlay->setActive(true);
    }
};

TEST_F(KecoaCountdown, TheClickThatOpensTheOverlayDoesNotCloseIt) {
    auto* opener = rt->scene().createObject("Button")->addComponent<Opener>();
    eng::GameObject* overlay = rt->scene().createObject("Overlay");
    overlay->addComponent<game::ClickToSetUnactive>();
    overlay->setActive(false);
    opener->overlay = overlay;
    step();
    rt->input().pressMouse();
    step();
    EXPECT_TRUE(overlay->activeSelf());
    rt->input().releaseMouse();
    step();
    EXPECT_TRUE(overlay->activeSelf()) << "letting go is no click";
    rt->input().pressMouse();
    overlay->setActive(false);
    // The opener is pointed at another object, so this press is not also a click that opens the
    // overlay, and the overlay may close on it.
    opener->overlay = rt->scene().createObject("Elsewhere");
    overlay->setActive(true);
    step();
    EXPECT_FALSE(overlay->activeSelf()) << "the next click closes it";
}

}  // namespace
