// One performance with its factors, and the fever bar and countdown.
#include <string>

#include "CoreFixture.h"
#include "game/stage/BusScript.h"
#include "game/ui/TutorialScript.h"
#include "game/ui/UIManager.h"

namespace coretest {
namespace {

// Checks what one stroke pays and how strokes drive the fever. Each test calls fungsiShaking
// directly with a weight, so no touch or sensor input is involved, and reads the result from the
// members' kepuasanBonusTemp and from the bar in feverTimer. The two cat objects act as pay
// factors through their active state, and the tests about the bar switch both off. The fever state
// stays in MainScript between calls: a stroke starts it, and feverCountdown, called by hand here,
// runs it down and ends it.
class Performance : public CoreFixture {
protected:
    eng::GameObject* cat = nullptr;
    eng::GameObject* eventCat = nullptr;

    void SetUp() override {
        CoreFixture::SetUp();
        cat = rt->scene().createObject("Kucing");
        eventCat = rt->scene().createObject("KucingEvent");
        ms->kucingKeberuntungan = cat;
        ms->kucingKeberuntunganEvent = eventCat;
    }
};

// Each member's pay is the product of popularity, weight and the active factors, rounded to one
// decimal. The cat doubles and the event cat adds half again, so both together give 1.3 * 4 * 2 *
// 1.5 = 15.6.
TEST_F(Performance, EveryMemberGetsTheSameRoundedAmount) {
    const struct {
        float popularity, weight;
        bool cat, eventCat, fever, drummer;
        float each;
    } cases[] = {
        {1.2f, 1, true, false, false, false, 2.4f},  // a tap with the permanent cat
        {1.2f, 4, true, false, false, false, 9.6f},  // a shake
        {1.3f, 4, true, true, false, false, 15.6f},  // both cats
        {1.0f, 1, false, false, true, true, 6.0f},   // fever x3, drummer x2
        {0.1f, 1, false, true, false, false, 0.2f},  // 0.15 -> 0.2 (decided on the exact float)
    };
    for (const auto& c : cases) {
        ms->arrayPenonton.clear();
        // The two members start from different amounts, so the checks tell adding from
        // overwriting, and the full amount for both from a split between them.
        game::PenontonScript* a = seat(1.0f);
        game::PenontonScript* b = seat(0.0f);
        db->characterBonusMultiplier = c.popularity;
        cat->setActive(c.cat);
        eventCat->setActive(c.eventCat);
        ms->feverMode = c.fever;
        ms->feverModeMultiplier = 3;
        ms->timerActiveTukangKendang = c.drummer ? 30.0f : 0.0f;
        ms->tukangKendangMultiplier = 2;
        ms->fungsiShaking(c.weight);
        EXPECT_FLOAT_EQ(a->kepuasanBonusTemp, 1.0f + c.each) << c.popularity << " x" << c.weight;
        EXPECT_FLOAT_EQ(b->kepuasanBonusTemp, c.each) << c.popularity << " x" << c.weight;
    }
}

TEST_F(Performance, WithNobodySeatedTheBarStillFills) {
    cat->setActive(false);
    eventCat->setActive(false);
    ms->fungsiShaking(1);
    EXPECT_FLOAT_EQ(ms->feverTimer, 1.5f);
}

// Strokes until the fever starts, each fever of a run needing more.
int strokesToFever(game::MainScript* ms) {
    int n = 0;
    // The cap turns a fever that never starts into a wrong count instead of an endless loop.
    while (!ms->feverMode && n < 1000) {
        ms->fungsiShaking(1);
        ++n;
    }
    return n;
}

TEST_F(Performance, FeverStartsOnTheStrokeThatFindsTheBarFull) {
    cat->setActive(false);
    eventCat->setActive(false);
    eng::GameObject* busObj = rt->scene().createObject("Bus");
    auto* bus = busObj->addComponent<game::BusScript>();
    ms->mainBus = busObj;
    game::PenontonScript* member = seat();
    ms->feverTimerMax = 3;
    ms->feverModeMultiplier = 3;

    // 1.5 + 1.5 fills the bar; the third stroke starts the fever and is paid normally.
    EXPECT_EQ(strokesToFever(ms), 3);
    EXPECT_FLOAT_EQ(member->kepuasanBonusTemp, 3.0f);
    EXPECT_TRUE(bus->inFeverLook());
    ms->fungsiShaking(1);
    EXPECT_FLOAT_EQ(member->kepuasanBonusTemp, 6.0f);
    EXPECT_FLOAT_EQ(ms->feverTimer, 3.0f);  // strokes in fever leave the bar alone

    // feverTimerMax frames of countdown, the fever ends in the frame after.
    for (int i = 0; i < 3; ++i) ms->feverCountdown();
    EXPECT_TRUE(ms->feverMode);
    ms->feverCountdown();
    EXPECT_FALSE(ms->feverMode);
    EXPECT_FALSE(bus->inFeverLook());

    // The first fever raised the divider from 1 to 1.5, so each stroke now adds 1: three fill the
    // bar of 3 and the fourth starts the fever.
    EXPECT_EQ(strokesToFever(ms), 4);  // steps of 1.5 / 1.5
    for (int i = 0; i < 4; ++i) ms->feverCountdown();
    EXPECT_EQ(strokesToFever(ms), 5);  // steps of 1.5 / 2
    // This third fever has not been counted down, yet the divider has already moved on from 2, so
    // it rises when a fever starts and not when one ends.
    EXPECT_FLOAT_EQ(ms->feverTimerDivider, 2.5f);
}

TEST_F(Performance, ABarPushedPastFullWaitsForTheNextStroke) {
    cat->setActive(false);
    eventCat->setActive(false);
    ms->feverTimerMax = 4;
    for (int i = 0; i < 3; ++i) ms->fungsiShaking(1);
    // The overshoot stays in the bar (3 * 1.5 = 4.5 against a maximum of 4). The stroke that
    // starts the fever sets it back to 4, the value the countdown begins from.
    EXPECT_FLOAT_EQ(ms->feverTimer, 4.5f);
    EXPECT_FALSE(ms->feverMode);
    ms->fungsiShaking(1);
    EXPECT_TRUE(ms->feverMode);
    EXPECT_FLOAT_EQ(ms->feverTimer, 4.0f);
}

TEST_F(Performance, TutorialStepsAdvanceAtThreeQuartersAndAtTheFever) {
    cat->setActive(false);
    eventCat->setActive(false);
    eng::GameObject* uiObj = rt->scene().createObject("UI");
    uiObj->setActive(false);
    auto* ui = uiObj->addComponent<game::UIManager>();
    pieces.ui = ui;
    // Binding has to follow the assignment to pieces.ui, because the strokes below reach the
    // buttons through the bound scene.
    bindScene();
    ui->btnDailyRewards = rt->scene().createObject("btnDailyRewards");
    ui->btnOptions = rt->scene().createObject("btnOptions");
    ui->btnExternalMusic = rt->scene().createObject("btnExternalMusic");
    eng::GameObject* tutorial = rt->scene().createObject("Tutorial");
    for (int i = 1; i <= 16; ++i) rt->scene().createObject("Tut" + std::to_string(i), tutorial);  // its cards
    ms->tutorialScript = tutorial->addComponent<game::TutorialScript>();
    ms->tutorialScript->tutorialStep = 14;
    ms->feverTimerMax = 6;

    for (int i = 0; i < 3; ++i) ms->fungsiShaking(1);  // 4.5 / 6: not beyond three quarters
    EXPECT_EQ(ms->tutorialScript->tutorialStep, 14);
    EXPECT_TRUE(ui->btnOptions->activeSelf());
    ms->fungsiShaking(1);  // 6 / 6
    EXPECT_EQ(ms->tutorialScript->tutorialStep, 15);
    for (eng::GameObject* b : {ui->btnDailyRewards, ui->btnOptions, ui->btnExternalMusic})
        EXPECT_FALSE(b->activeSelf());
    ms->fungsiShaking(1);  // finds the bar full: the fever starts
    EXPECT_TRUE(ms->feverMode);
    EXPECT_EQ(ms->tutorialScript->tutorialStep, 16);
}

}  // namespace
}  // namespace coretest
