// Strokes from the accelerometer and taps, and what a stroke sets off.
#include "CoreFixture.h"
#include "engine/Haptics.h"
#include "engine/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/core/ShakeControler.h"
#include "game/events/ArisanScript.h"
#include "game/events/MissionManager.h"
#include "game/stage/SupirScript.h"
#include "game/ui/UIManager.h"

namespace coretest {
namespace {

// Drives the stroke detectors through the runtime's input, frame by frame, and checks what each
// stroke sets off. Acceleration or touches are set first, then frames() lets ShakeControler see
// them, so nothing counts until a frame has run. A counted stroke shows up in shakeCount, in the
// mission progress, in the members' pay and, for shakes, in vibration and the arisan count.
// ShakeControlerRaw is the reduced detector, checked beside it for its flags and its own count.
constexpr float kDt = 1.0f / 60.0f;

class Shake : public CoreFixture {
protected:
    game::ShakeControler* shake = nullptr;
    game::UIManager* ui = nullptr;
    game::MissionManager* missions = nullptr;
    eng::NullHaptics* haptics = nullptr;

    void SetUp() override {
        CoreFixture::SetUp();
        auto h = std::make_unique<eng::NullHaptics>();
        // The runtime takes ownership two lines down, so the plain pointer must be taken before
        // the move. It stays usable only while the runtime keeps this object.
        haptics = h.get();
        rt->setHaptics(std::move(h));
        rt->input().setAcceleration({0, 0, 0});

        eng::GameObject* uiObj = rt->scene().createObject("UI");
        uiObj->setActive(false);  // its own start-up stays out of the way
        ui = uiObj->addComponent<game::UIManager>();
        missions = rt->scene().createObject("Missions")->addComponent<game::MissionManager>();
        pieces.ui = ui;
        pieces.missions = missions;
        bindScene();

        // The detector is created when the UI and missions are already bound; the second bind then
        // adds the detector itself to the scene.
        shake = rt->scene().createObject("Shaker")->addComponent<game::ShakeControler>();
        pieces.shake = shake;
        bindScene();
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) rt->frame(kDt);
    }
    // A screen-sized button on a canvas, so every touch lands on the interface.
    void coverScreenWithInterface() {
        eng::GameObject* hud = rt->scene().createObject("HUD");
        hud->addComponent<eng::RectTransform>();
        hud->addComponent<eng::Canvas>();
        eng::GameObject* btn = rt->scene().createObject("btn", hud);
        auto* r = btn->addComponent<eng::RectTransform>();
        // Anchors on opposite corners with a zero sizeDelta stretch the button over the whole
        // canvas.
        r->anchorMin = {0, 0};
        r->anchorMax = {1, 1};
        r->sizeDelta = {0, 0};
        btn->addComponent<eng::Image>();
    }
};

TEST_F(Shake, APhoneLyingStillCountsOneShakeAtFirstThenNone) {
    rt->input().setAcceleration({0, -1, 0});
    frames(60);  // the mean (from 0) settles on gravity within about a second
    // The mean starts at 0, so gravity itself first looks like a jerk and counts once. Tests that
    // hold the phone still before measuring have to allow for this one shake.
    EXPECT_EQ(shake->shakeCount, 1);
    EXPECT_EQ(missions->progress[10], 1);
    EXPECT_EQ(haptics->pulses, 1);
    frames(600);
    EXPECT_EQ(shake->shakeCount, 1);
}

TEST_F(Shake, ASharpJerkHeldSeveralFramesIsOneShake) {
    rt->input().setAcceleration({0, -1, 0});
    // Two seconds at rest get the initial shake out of the way. The member is seated only
    // afterwards, so that shake is not in the pay checked at the end.
    frames(120);
    const int before = shake->shakeCount;
    const float popularity = db->characterBonusMultiplier;
    game::PenontonScript* member = seat();
    for (int jerk = 1; jerk <= 2; ++jerk) {
        rt->input().setAcceleration({0, -1, 2});
        frames(6);
        rt->input().setAcceleration({0, -1, 0});
        // The rest between jerks lets the detector count again; without it the second jerk would
        // merge with the first.
        frames(6);
        EXPECT_EQ(shake->shakeCount, before + jerk);
    }
    EXPECT_FLOAT_EQ(member->kepuasanBonusTemp, 2 * 4 * popularity);  // weight 4 each
}

TEST_F(Shake, VibrationAndArisanOnlyForShakesAndOnlyWhenAllowed) {
    ui->UIPopupArisan = rt->scene().createObject("UIPopupArisan");
    auto* arisan = ui->UIPopupArisan->addComponent<game::ArisanScript>();
    ui->vibrateMute = 1;
    rt->input().setAcceleration({0, -1, 0});
    frames(120);
    EXPECT_EQ(haptics->pulses, 0);
    // The initial shake against gravity still reaches the arisan: vibrateMute silences the pulse
    // and nothing else.
    EXPECT_EQ(arisan->shakeCount, 1);

    ui->vibrateMute = 0;
    rt->input().beginTouch(0, {100, 100});  // a tap: no vibration, no arisan count
    frames(2);
    EXPECT_EQ(haptics->pulses, 0);
    EXPECT_EQ(arisan->shakeCount, 1);
    // One shake from settling plus one tap: both kinds of stroke share this counter.
    EXPECT_EQ(shake->shakeCount, 2);
}

TEST_F(Shake, TwoFingersInOneFrameAreOneTap) {
    game::PenontonScript* member = seat();
    db->characterBonusMultiplier = 1;
    rt->input().beginTouch(0, {100, 100});
    rt->input().beginTouch(1, {300, 200});
    frames(1);
    EXPECT_EQ(shake->shakeCount, 1);
    EXPECT_TRUE(shake->isTapping);
    EXPECT_EQ(missions->progress[9], 1);
    // Weight 1 times popularity 1, paid once although two fingers landed.
    EXPECT_FLOAT_EQ(member->kepuasanBonusTemp, 1.0f);
    frames(3);  // fingers that stay down count no more
    EXPECT_EQ(shake->shakeCount, 1);
    EXPECT_FALSE(shake->isTapping);
}

TEST_F(Shake, ReducedDetectorRaisesOneFrameFlagsAndCountsEachFinger) {
    auto* raw = rt->scene().createObject("Tutorial")->addComponent<game::ShakeControlerRaw>();
    raw->countShake = true;
    rt->input().beginTouch(0, {100, 100});
    rt->input().beginTouch(1, {300, 200});
    frames(1);
    EXPECT_TRUE(raw->isTapping);
    // Unlike the main detector, which takes two fingers in one frame as one tap, this one adds one
    // per finger.
    EXPECT_EQ(raw->shakeCount, 2);
    frames(1);
    EXPECT_FALSE(raw->isTapping);

    rt->input().setAcceleration({0, -1, 2});
    frames(1);
    EXPECT_TRUE(raw->isShaking);
    EXPECT_EQ(raw->shakeCount, 3);
    frames(5);
    EXPECT_FALSE(raw->isShaking);
    // The acceleration is still held, but the shake was counted on its first frame only.
    EXPECT_EQ(raw->shakeCount, 3);
}

TEST_F(Shake, ATapOnTheInterfaceIsNoStroke) {
    coverScreenWithInterface();
    auto* raw = rt->scene().createObject("Tutorial")->addComponent<game::ShakeControlerRaw>();
    raw->countShake = true;
    rt->input().beginTouch(0, {640, 360});
    frames(1);
    EXPECT_EQ(shake->shakeCount, 0);
    EXPECT_EQ(raw->shakeCount, 0);
}

TEST_F(Shake, EveryTwentiethStrokeMakesTheDriverComment) {
    // The HUD and the gold label the comment is written in.
    ui->MainUI = rt->scene().createObject("MainUI");
    eng::GameObject* label = rt->scene().createObject("GoldGet");
    text("txt_value", label);
    rt->scene().createObject("img_icon", label);
    label->setActive(false);
    ui->goldGetPrefab = label;
    eng::GameObject* driver = rt->scene().createObject("PakSupir");
    driver->addComponent<game::SupirScript>();
    ms->pakSupir = driver;
    for (int i = 1; i <= 19; ++i) {
        rt->input().beginTouch(0, {100, 100});
        frames(1);
        // The finger has to lift, and a frame has to see it, before the next touch counts: fingers
        // that stay down add no strokes.
        rt->input().endTouch(0, {100, 100});
        frames(1);
    }
    // Nineteen strokes must leave no comment object at all; the twentieth creates it under MainUI.
    EXPECT_EQ(rt->scene().find("MainUI/DriverComment"), nullptr);
    rt->input().beginTouch(0, {100, 100});
    frames(1);
    EXPECT_EQ(shake->shakeCount, 20);
    eng::GameObject* comment = rt->scene().find("MainUI/DriverComment");
    ASSERT_NE(comment, nullptr);
    EXPECT_TRUE(comment->activeSelf());
    EXPECT_FALSE(comment->find("txt_value")->getComponent<eng::Text>()->text.empty());
}

}  // namespace
}  // namespace coretest
