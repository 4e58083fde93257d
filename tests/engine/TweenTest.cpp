/*
 * Checks the easing curves and the Bezier formula as plain functions, then runs tweens on a whole
 * runtime with simulated time. A test asks the manager for a tween, sets its curve, delay, repeats
 * or completion on the returned handle, and then advances frames of a chosen length before it
 * looks at values and callbacks. The id from the handle serves to pause, resume or cancel the
 * tween later. Some tests build a small manager of their own and drive it with step(), to control
 * how many slots it starts with. Callbacks capture local counters by reference, so no time may
 * pass in a manager once the counters its live tweens use are gone.
 */
#include "engine/Tween.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <set>
#include <vector>

#include "engine/Clock.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"

namespace {

using eng::Ease;
using eng::GameObject;
using eng::TweenId;
using eng::Vec3;

// The end-point and range tests loop over this list, so a curve missing here is not covered by
// them.
constexpr Ease kAllEases[] = {
    Ease::Linear,    Ease::InSine,  Ease::OutSine,  Ease::InOutSine,  Ease::InQuad,    Ease::OutQuad,
    Ease::InOutQuad, Ease::InCubic, Ease::OutCubic, Ease::InOutCubic, Ease::InBack,    Ease::OutBack,
    Ease::InOutBack, Ease::InCirc,  Ease::OutCirc,  Ease::InOutCirc,  Ease::OutBounce,
};

// For values reached by interpolation, where rounding is expected. End values are mostly compared
// with EXPECT_EQ instead, because a tween must land on them exactly.
void expectNear(Vec3 got, Vec3 want, float tol = 1e-5f) {
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
    EXPECT_NEAR(got.z, want.z, tol);
}

// --- curves

struct EasePoint {
    Ease ease;
    float t;
    // Kept as a double so that the expected value carries no float rounding of its own into the
    // comparison at 1e-6.
    double want;
};

TEST(EaseTest, NamedCurvesAtKnownPoints) {
    // The circular curves at 0.5 need sqrt(1 - 0.5 * 0.5). Several in-out values are half the
    // in-curve at twice the time: InOutQuad at 0.25 is InQuad(0.5) / 2 = 0.125. The back curve
    // does not follow this, as its in-out form overshoots further. The bounce points fall on
    // different arcs of that curve.
    const double r = std::sqrt(0.75);
    const double s45 = std::sin(std::numbers::pi / 4);
    const EasePoint cases[] = {
        {Ease::Linear, 0.3f, 0.3},
        {Ease::InSine, 0.5f, 1 - std::cos(std::numbers::pi / 4)},
        {Ease::OutSine, 0.5f, s45},
        {Ease::InOutSine, 0.25f, (1 - s45) / 2},
        {Ease::InOutSine, 0.5f, 0.5},
        {Ease::InQuad, 0.5f, 0.25},
        {Ease::OutQuad, 0.5f, 0.75},
        {Ease::InOutQuad, 0.25f, 0.125},
        {Ease::InOutQuad, 0.75f, 0.875},
        {Ease::InCubic, 0.5f, 0.125},
        {Ease::OutCubic, 0.5f, 0.875},
        {Ease::InOutCubic, 0.25f, 0.0625},
        {Ease::InOutCubic, 0.75f, 0.9375},
        {Ease::InBack, 0.5f, -0.0876975},
        {Ease::OutBack, 0.5f, 1.0876975},
        {Ease::InOutBack, 0.25f, -0.0996818},
        {Ease::InOutBack, 0.75f, 1.0996818},
        {Ease::InCirc, 0.5f, 1 - r},
        {Ease::OutCirc, 0.5f, r},
        {Ease::InOutCirc, 0.25f, (1 - r) / 2},
        {Ease::InOutCirc, 0.75f, (1 + r) / 2},
        {Ease::OutBounce, 0.2f, 7.5625 * 0.04},
        {Ease::OutBounce, 0.5f, 0.765625},
        {Ease::OutBounce, 0.9f, 7.5625 * std::pow(0.9 - 2.25 / 2.75, 2) + 0.9375},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(eng::evaluateEase(c.ease, c.t), c.want, 1e-6) << "curve " << int(c.ease) << " at " << c.t;
}

// The ends are compared without tolerance, since an error there would leave a finished tween
// beside its target. Times outside 0 to 1 are clamped: -0.5 gives 0 and 1.5 gives 1, for the back
// curves too.
TEST(EaseTest, EveryCurveStartsAtZeroAndEndsAtOneExactly) {
    for (Ease e : kAllEases) {
        EXPECT_EQ(eng::evaluateEase(e, 0.0f), 0.0f) << int(e);
        EXPECT_EQ(eng::evaluateEase(e, 1.0f), 1.0f) << int(e);
        EXPECT_EQ(eng::evaluateEase(e, -0.5f), 0.0f) << int(e);
        EXPECT_EQ(eng::evaluateEase(e, 1.5f), 1.0f) << int(e);
    }
}

TEST(EaseTest, OnlyBackCurvesLeaveTheUnitRange) {
    for (Ease e : kAllEases) {
        // Starting from the allowed range means that lo and hi change only when a sample falls
        // outside it.
        float lo = 0, hi = 1;
        for (int i = 1; i < 1000; ++i) {
            float v = eng::evaluateEase(e, i / 1000.0f);
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
        const bool back = e == Ease::InBack || e == Ease::OutBack || e == Ease::InOutBack;
        // Works both ways: it fails when another curve leaves the range and also when a back curve
        // stays inside it.
        EXPECT_EQ(lo < 0 || hi > 1, back) << int(e);
    }
    EXPECT_LT(eng::evaluateEase(Ease::InBack, 0.3f), 0.0f);
    EXPECT_GT(eng::evaluateEase(Ease::OutBack, 0.7f), 1.05f);
    EXPECT_GT(eng::evaluateEase(Ease::OutBack, 0.8f), 1.0f);
}

TEST(EaseTest, BezierPointEndsAndMidpoint) {
    const Vec3 p0{0, 0, 0}, c1{0, 4, 0}, c2{8, 4, 0}, p3{8, 0, 2};
    EXPECT_EQ(eng::bezierPoint(p0, c1, c2, p3, 0.0f), p0);
    EXPECT_EQ(eng::bezierPoint(p0, c1, c2, p3, 1.0f), p3);
    // At the middle the four points weigh 1, 3, 3 and 1 eighths, which gives (4, 3, 0.25) here. At
    // a quarter the weights are 27, 27, 9 and 1 over 64.
    expectNear(eng::bezierPoint(p0, c1, c2, p3, 0.5f), (p0 + c1 * 3 + c2 * 3 + p3) / 8);
    expectNear(eng::bezierPoint(p0, c1, c2, p3, 0.25f),
               p0 * (27 / 64.f) + c1 * (27 / 64.f) + c2 * (9 / 64.f) + p3 * (1 / 64.f));
}

// --- tweens on a real runtime

class TweenTest : public ::testing::Test {
protected:
    // The order of these members matters: the runtime is built from the clock, and the reference
    // is taken from the runtime.
    eng::Clock clock = eng::Clock::simulated(0);
    eng::Runtime rt{clock, nullptr, 1};
    eng::TweenManager& tw = rt.tweens();

    GameObject* make(const char* name = "Obj", GameObject* parent = nullptr) {
        return rt.scene().createObject(name, parent);
    }
    // Runs whole runtime frames rather than the tween manager alone, so destruction at the frame's
    // safe point happens here as well.
    void frames(int n, float dt) {
        for (int i = 0; i < n; ++i) rt.frame(dt);
    }
};

// The targets are mostly numbers a float cannot hold exactly, and the comparisons are exact. A
// last step that computed start + (end - start) * 1 could be off by a rounding error, so the end
// value itself has to arrive.
TEST_F(TweenTest, EveryKindLandsExactlyOnItsEndValue) {
    GameObject* mover = make("mover");
    GameObject* local = make("local");
    GameObject* scaler = make("scaler");
    GameObject* turner = make("turner");
    GameObject* curve = make("curve");
    mover->setPosition({1, 2, 3});
    local->setLocalPosition({-1, 0, 0});
    scaler->setLocalScale({2, 2, 2});
    const Vec3 moveTo{0.3f, -7.1f, 2.9f}, localTo{0.7f, 0.1f, 0.2f}, scaleTo{1.1f, 0.3f, 0.7f},
        eulerTo{10.3f, 45.7f, -90.1f}, p3{5.3f, 1.1f, -0.7f};
    float lastValue = 0;
    int calls = 0;
    // 0.25 s ends in the middle of the third 0.1 s frame.
    tw.move(mover, moveTo, 0.25f).ease(Ease::OutBack);
    tw.moveLocal(local, localTo, 0.25f).ease(Ease::InOutCubic);
    tw.scale(scaler, scaleTo, 0.25f).ease(Ease::InBack);
    tw.rotateLocal(turner, eulerTo, 0.25f).ease(Ease::OutBounce);
    tw.moveBezier(curve, {0, 0, 0}, {1, 3, 0}, {4, 3, 0}, p3, 0.25f).ease(Ease::InSine);
    tw.value(nullptr, 0.1f, 0.3f, 0.25f, [&](float v) { lastValue = v; }).ease(Ease::InOutSine);
    tw.delayedCall(0.25f, [&] { ++calls; });
    tw.delayedCall(curve, 0.25f, [&] { ++calls; });
    // Five tweens that change an object, one plain value and two delayed calls, one of them owned
    // by an object.
    EXPECT_EQ(tw.activeCount(), 8);

    frames(2, 0.1f);
    EXPECT_EQ(calls, 0);
    EXPECT_NE(scaler->localScale(), scaleTo);
    // This frame reaches 0.3 s, past the end at 0.25 s; the time left over must not carry any
    // value beyond its target.
    frames(1, 0.1f);
    EXPECT_EQ(mover->position(), moveTo);
    EXPECT_EQ(local->localPosition(), localTo);
    EXPECT_EQ(scaler->localScale(), scaleTo);
    EXPECT_EQ(turner->localEuler(), eulerTo);
    EXPECT_EQ(curve->position(), p3);
    EXPECT_EQ(lastValue, 0.3f);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(tw.activeCount(), 0);
    EXPECT_FALSE(tw.isTweening(curve));
}

TEST_F(TweenTest, ProgressFollowsTheCurve) {
    GameObject* o = make();
    o->setLocalScale({1, 1, 1});
    tw.scale(o, {3, 3, 3}, 1.0f).ease(Ease::OutQuad);
    rt.frame(0.25f);
    const float e = eng::evaluateEase(Ease::OutQuad, 0.25f);
    // OutQuad at 0.25 is 1 - 0.75 * 0.75 = 0.4375, so the scale goes from 1 to 1.875.
    expectNear(o->localScale(), Vec3::one() * (1 + 2 * e));
}

TEST_F(TweenTest, MoveReachesTheWorldPositionUnderAParent) {
    GameObject* parent = make("parent");
    parent->setLocalPosition({10, 0, 0});
    parent->setLocalScale({2, 2, 2});
    GameObject* child = make("child", parent);
    child->setLocalPosition({1, 1, 0});
    tw.move(child, {4, 4, 0}, 0.5f);
    frames(6, 0.1f);
    expectNear(child->position(), {4, 4, 0});
    // The tween aims at a world position, and the parent's offset and scale are taken out for the
    // local one: (4 - 10) / 2 = -3 and 4 / 2 = 2.
    expectNear(child->localPosition(), {-3, 2, 0});
}

TEST_F(TweenTest, BezierMidpointFollowsTheEasedParameter) {
    GameObject* o = make();
    const Vec3 p0{0, 0, 0}, c1{0, 2, 0}, c2{6, 2, 0}, p3{6, 0, 0};
    tw.moveBezier(o, p0, c1, c2, p3, 1.0f).ease(Ease::InSine);
    frames(5, 0.1f);
    // The curve bends the parameter, not the path: half the time gives InSine(0.5), about 0.29,
    // and the object stands at that point of the Bezier.
    expectNear(o->position(), eng::bezierPoint(p0, c1, c2, p3, eng::evaluateEase(Ease::InSine, 0.5f)));
    frames(5, 0.1f);
    EXPECT_EQ(o->position(), p3);
}

TEST_F(TweenTest, StartValueIsTakenWhenTheDelayEnds) {
    GameObject* o = make();
    o->setLocalPosition({1, 0, 0});
    int done = 0;
    tw.moveLocal(o, {9, 0, 0}, 1.0f).delay(0.5f).onComplete([&] { ++done; });
    frames(2, 0.2f);  // 0.4 s: still waiting
    EXPECT_EQ(o->localPosition(), Vec3(1, 0, 0));
    // Moved while the tween still waits. The start must be read when the delay ends: from 5 the
    // later check expects 8.6, while a start of 1 taken at the request would give 8.2.
    o->setLocalPosition({5, 0, 0});
    frames(5, 0.2f);  // 1.4 s: 0.9 s into the tween, the delay's 0.1 s carried over
    expectNear(o->localPosition(), {5 + 4 * 0.9f, 0, 0});
    EXPECT_EQ(done, 0);
    rt.frame(0.2f);
    EXPECT_EQ(o->localPosition(), Vec3(9, 0, 0));
    EXPECT_EQ(done, 1);
}

TEST_F(TweenTest, PingPongPulseReturnsToTheScaleItHadBefore) {
    GameObject* o = make();
    o->setLocalScale({2, 2, 2});
    int done = 0;
    // One round trip is 0.1 s out and 0.1 s back, eight frames of 0.025 s in all.
    TweenId id = tw.scale(o, {1.1f, 1.1f, 1.1f}, 0.1f).ease(Ease::OutSine).pingPong(1).onComplete([&] { ++done; }).id();
    frames(4, 0.025f);  // the far end
    expectNear(o->localScale(), {1.1f, 1.1f, 1.1f});
    rt.frame(0.025f);  // a quarter of the way back: the outward curve played backwards
    // After a quarter of the way back the outward curve is read at 0.75. Easing the return afresh
    // from its own start would give a different scale.
    const float e = eng::evaluateEase(Ease::OutSine, 0.75f);
    expectNear(o->localScale(), Vec3::one() * (2 + (1.1f - 2) * e));
    frames(2, 0.025f);
    // Seven frames have passed. Completion belongs to the end of the whole trip, not to the far
    // end.
    EXPECT_TRUE(tw.isActive(id));
    EXPECT_EQ(done, 0);
    rt.frame(0.025f);
    EXPECT_EQ(o->localScale(), Vec3(2, 2, 2));
    EXPECT_FALSE(tw.isActive(id));
    // More frames after the end must neither call the completion again nor touch the scale.
    frames(10, 0.025f);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(o->localScale(), Vec3(2, 2, 2));
}

TEST_F(TweenTest, PingPongRoundTripsTakeTwiceTheDurationEach) {
    for (int trips : {1, 2, 3}) {
        std::vector<float> values;
        int done = 0;
        tw.value(nullptr, 0, 1, 0.5f, [&](float v) { values.push_back(v); }).pingPong(trips).onComplete([&] {
            ++done;
        });
        // Each leg lasts 0.5 s, or 5 frames, so three trips make 30 frames.
        const int total = 2 * trips * 5;  // frames of 0.1 s
        frames(total - 1, 0.1f);
        EXPECT_EQ(done, 0) << trips;
        rt.frame(0.1f);
        EXPECT_EQ(done, 1) << trips;
        // The callback runs once a frame, also at the turning points, where neither end is
        // reported twice.
        ASSERT_EQ(int(values.size()), total);
        for (int i = 0; i < total; ++i) {
            const int inLeg = i % 10;  // frames 0..4 go out, 5..9 come back
            // The value is reported after the frame's time is added, and the curve is linear when
            // none is set: frame 0 gives 0.2, frame 4 gives 1, frame 5 gives 0.8 and frame 9 gives
            // 0.
            const float want = inLeg < 5 ? (inLeg + 1) * 0.2f : 1 - (inLeg - 4) * 0.2f;
            EXPECT_NEAR(values[i], want, 1e-5f) << trips << " frame " << i;
        }
        EXPECT_EQ(values.back(), 0.0f);
    }
}

TEST_F(TweenTest, EndlessPingPongKeepsGoing) {
    float last = -1;
    int done = 0;
    TweenId id =
        tw.value(nullptr, 0, 1, 0.1f, [&](float v) { last = v; }).pingPong(-1).onComplete([&] { ++done; }).id();
    frames(1001, 0.05f);  // 250 round trips and a half leg
    EXPECT_TRUE(tw.isActive(id));
    // 50.05 s leave 0.05 s of the next outward leg of 0.1 s, hence 0.5. The wider tolerance leaves
    // room for rounding summed over a thousand frames.
    EXPECT_NEAR(last, 0.5f, 1e-3f);
    EXPECT_EQ(done, 0);
}

// The frame count is 7.5 s divided by dt, rounded up: 7.5 / 0.07 is 107.1, so the last call comes
// in frame 108.
struct RepeatCase {
    float dt;
    int frames;  // frames until the 25th call
};

TEST_F(TweenTest, RepeatedCallKeepsTheLeftoverOfEachCycle) {
    // A call every 0.3 s, 25 times: 7.5 s whatever the frame length.
    for (RepeatCase c : {RepeatCase{1 / 60.0f, 450}, RepeatCase{0.07f, 108}}) {
        int calls = 0, done = 0;
        tw.delayedCall(0.3f, [&] { ++calls; }).repeat(25).onComplete([&] {
            // Checked inside the completion, so the last call must already have run when the
            // completion does.
            EXPECT_EQ(calls, 25);
            ++done;
        });
        for (int k = 1; k < c.frames; ++k) {
            rt.frame(c.dt);
            // The calls so far are the whole periods in the elapsed time; the small addition keeps
            // a rounding error from losing one that is just due. With frames of 0.07 s the first
            // call comes at 0.35 s. If the extra 0.05 s were dropped each time, every cycle would
            // take 5 frames and the 25 calls 125 frames instead of 108.
            ASSERT_EQ(calls, int((k * double(c.dt) + 1e-5) / 0.3)) << c.dt << " frame " << k;
        }
        EXPECT_EQ(done, 0);
        rt.frame(c.dt);
        EXPECT_EQ(calls, 25) << c.dt;
        EXPECT_EQ(done, 1) << c.dt;
        frames(40, c.dt);
        EXPECT_EQ(calls, 25);
        EXPECT_EQ(tw.activeCount(), 0);
    }
}

TEST_F(TweenTest, RepeatStartsEachCycleFromTheStartValue) {
    GameObject* o = make();
    int done = 0;
    tw.moveLocal(o, {1, 0, 0}, 0.2f).repeat(3).onComplete([&] { ++done; });
    frames(3, 0.1f);  // half way through the second cycle
    // The second cycle starts from 0 again. Had it taken the reached position as its start, the
    // object would already stand still at 1.
    expectNear(o->localPosition(), {0.5f, 0, 0});
    frames(2, 0.1f);
    EXPECT_EQ(done, 0);
    rt.frame(0.1f);
    EXPECT_EQ(o->localPosition(), Vec3(1, 0, 0));
    EXPECT_EQ(done, 1);
}

TEST_F(TweenTest, LongFrameRunsEveryCycleItCovers) {
    int calls = 0;
    tw.delayedCall(0.1f, [&] { ++calls; }).repeat(5);
    rt.frame(0.35f);
    // The frame covers the calls due at 0.1, 0.2 and 0.3 s. The next one covers far more periods
    // than remain, yet only the two missing calls run.
    EXPECT_EQ(calls, 3);
    rt.frame(1.0f);
    EXPECT_EQ(calls, 5);
}

TEST_F(TweenTest, ShrinkAwayThenResetInTheCompletion) {
    GameObject* o = make();
    tw.scale(o, {0, 0, 0}, 0.25f).ease(Ease::InBack).onComplete([&] {
        o->setActive(false);
        // The completion must run after the tween has written its last value. In the other order,
        // the zero scale would overwrite this reset.
        o->setLocalScale(Vec3::one());
    });
    frames(2, 0.1f);
    EXPECT_TRUE(o->activeSelf());
    rt.frame(0.1f);
    EXPECT_FALSE(o->activeSelf());
    EXPECT_EQ(o->localScale(), Vec3::one());
    rt.frame(0.1f);
    EXPECT_EQ(o->localScale(), Vec3::one());
}

TEST_F(TweenTest, PausedTimeDoesNotCount) {
    float last = -1;
    int done = 0;
    TweenId id = tw.value(nullptr, 0, 1, 1.0f, [&](float v) { last = v; }).onComplete([&] { ++done; }).id();
    frames(5, 0.05f);
    tw.pause(id);
    EXPECT_TRUE(tw.isPaused(id));
    EXPECT_TRUE(tw.isActive(id));
    // The pause of 2 s is longer than the whole tween, so any paused time counted would finish it.
    // On resuming it continues from 0.25.
    frames(40, 0.05f);
    EXPECT_NEAR(last, 0.25f, 1e-5f);
    tw.resume(id);
    EXPECT_FALSE(tw.isPaused(id));
    frames(10, 0.05f);
    EXPECT_NEAR(last, 0.75f, 1e-5f);
    frames(5, 0.05f);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(last, 1.0f);
}

TEST_F(TweenTest, PausedDelayedCallWaitsAndResumes) {
    int calls = 0;
    TweenId id = tw.delayedCall(5.0f, [&] { ++calls; }).id();
    frames(40, 0.1f);
    tw.pause(id);
    frames(100, 0.1f);
    EXPECT_EQ(calls, 0);
    tw.resume(id);
    // 4 s ran before the pause, so this reaches 4.9 s and the call must still wait. The two frames
    // after it reach 5.1 s, which keeps both checks clear of rounding at exactly 5 s.
    frames(9, 0.1f);
    EXPECT_EQ(calls, 0);
    frames(2, 0.1f);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(tw.isActive(id));
}

TEST_F(TweenTest, CancelByIdStopsWithoutCallbacks) {
    GameObject* o = make();
    int done = 0, calls = 0;
    TweenId move = tw.moveLocal(o, {1, 0, 0}, 1.0f).onComplete([&] { ++done; }).id();
    TweenId call = tw.delayedCall(0.5f, [&] { ++calls; }).onComplete([&] { ++done; }).id();
    frames(2, 0.1f);
    // A cancelled tween leaves the object where it was, neither at its start nor at its end.
    const Vec3 at = o->localPosition();
    tw.cancel(move);
    tw.cancel(call);
    EXPECT_FALSE(tw.isActive(move));
    EXPECT_FALSE(tw.isActive(call));
    EXPECT_FALSE(tw.isTweening(o));
    frames(20, 0.1f);
    EXPECT_EQ(o->localPosition(), at);
    EXPECT_EQ(done + calls, 0);
    tw.cancel(move);  // again: harmless
    // Zero is never handed out as an id, so a variable still holding 0 can be passed without
    // reaching a tween.
    tw.cancel(0);
}

TEST_F(TweenTest, CancelObjectEndsAllItsTweensAndOwnedCallsOnly) {
    GameObject* a = make("a");
    GameObject* b = make("b");
    int fired = 0;
    tw.scale(a, {3, 3, 3}, 1.0f).onComplete([&] { ++fired; });
    tw.moveLocal(a, {3, 0, 0}, 1.0f);
    tw.delayedCall(a, 0.5f, [&] { ++fired; });
    tw.value(a, 0, 1, 0.5f, [&](float) { ++fired; });
    TweenId free = tw.delayedCall(0.5f, [] {}).id();
    TweenId other = tw.scale(b, {3, 3, 3}, 1.0f).id();
    // The count on the object covers its delayed call and its value tween too, not only the tweens
    // that change it.
    EXPECT_EQ(a->tweenCount, 4);
    EXPECT_TRUE(tw.isTweening(a));
    tw.cancelObject(a);
    EXPECT_FALSE(tw.isTweening(a));
    EXPECT_EQ(a->tweenCount, 0);
    // What remains is the call without an owner and the tween of the other object.
    EXPECT_EQ(tw.activeCount(), 2);
    EXPECT_TRUE(tw.isActive(free));
    EXPECT_TRUE(tw.isActive(other));
    frames(12, 0.1f);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(a->localScale(), Vec3::one());
    EXPECT_EQ(b->localScale(), Vec3(3, 3, 3));
}

TEST_F(TweenTest, DestroyingTheTargetCancelsItsTweens) {
    GameObject* parent = make("parent");
    GameObject* child = make("child", parent);
    // A shared pointer of the test's own keeps the child alive after the scene lets it go, so that
    // its counter and scale can still be read.
    std::shared_ptr<GameObject> keep = child->weak().lock();
    int fired = 0;
    TweenId s = tw.scale(child, {3, 3, 3}, 1.0f).onComplete([&] { ++fired; }).id();
    // This call belongs to the parent and the other two tweens to the child, so destroying the
    // parent must end the tweens of both. The value tween is still in its delay, which must not
    // spare it.
    TweenId c = tw.delayedCall(parent, 0.5f, [&] { ++fired; }).id();
    TweenId v = tw.value(child, 0, 1, 1.0f, [&](float) { ++fired; }).delay(0.5f).id();
    rt.scene().destroy(parent);
    EXPECT_TRUE(tw.isActive(s));  // destruction waits for the frame's safe point
    rt.frame(0.1f);
    EXPECT_FALSE(tw.isActive(s));
    EXPECT_FALSE(tw.isActive(c));
    EXPECT_FALSE(tw.isActive(v));
    EXPECT_EQ(tw.activeCount(), 0);
    EXPECT_EQ(keep->tweenCount, 0);
    const Vec3 scaleAtDeath = keep->localScale();
    // A tween asked for on an object already destroyed is refused.
    eng::TweenHandle late = tw.scale(keep.get(), {5, 5, 5}, 0.1f);
    // The object's memory is still there through the shared pointer, so being destroyed must be
    // enough for the refusal.
    EXPECT_FALSE(late.valid());
    late.ease(Ease::OutBack).onComplete([&] { ++fired; });  // harmless
    frames(20, 0.1f);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(keep->localScale(), scaleAtDeath);
}

// Kinds that write to an object need one, unlike value() and delayedCall(), which also run without
// an owner. A refused request takes no slot, as the count of 0 shows.
TEST_F(TweenTest, RefusesATweenWithoutATarget) {
    EXPECT_FALSE(tw.scale(nullptr, {1, 1, 1}, 1.0f).valid());
    EXPECT_FALSE(tw.moveBezier(nullptr, {}, {}, {}, {}, 1.0f).valid());
    EXPECT_EQ(tw.activeCount(), 0);
    rt.frame(0.1f);
}

TEST_F(TweenTest, StaleIdDoesNotReachTheTweenInItsSlot) {
    eng::TweenManager one(1);  // a single slot: the next tween must reuse it
    int calls = 0;
    TweenId old = one.delayedCall(1.0f, [&] { ++calls; }).id();
    one.cancel(old);
    // A step of no time lets the manager pass over the cancelled tween. The capacity still being 1
    // afterwards shows that the new tween took the same slot.
    one.step(0);
    TweenId fresh = one.delayedCall(1.0f, [&] { calls += 10; }).id();
    EXPECT_EQ(one.capacity(), 1);
    EXPECT_NE(fresh, old);
    one.pause(old);
    one.cancel(old);
    // The amounts tell the callbacks apart: 1 from the old tween, 100 from a completion set
    // through its old id, and 10 from the new one. The final total of 10 means that only the right
    // one ran.
    one.setOnComplete(old, [&] { calls += 100; });
    EXPECT_FALSE(one.isActive(old));
    EXPECT_TRUE(one.isActive(fresh));
    EXPECT_FALSE(one.isPaused(fresh));
    one.step(1.0f);
    EXPECT_EQ(calls, 10);
}

TEST_F(TweenTest, IdsAreNeverZeroNorReused) {
    // Far more reuses of the few slots than one slot's generations can count.
    eng::TweenManager small(2);
    std::set<TweenId> seen;
    for (int i = 0; i < 6000; ++i) {
        // This one finishes by itself in the step, while the other is cancelled, so both ways of
        // freeing a slot are repeated. The 6000 rounds must give 12,000 different ids.
        TweenId a = small.delayedCall(0.0f, [] {}).id();
        TweenId b = small.value(nullptr, 0, 1, 1.0f, [](float) {}).id();
        EXPECT_GT(a, 0);
        EXPECT_GT(b, 0);
        EXPECT_TRUE(seen.insert(a).second);
        EXPECT_TRUE(seen.insert(b).second);
        small.cancel(b);
        small.step(0.01f);
        EXPECT_EQ(small.activeCount(), 0);
    }
}

TEST_F(TweenTest, PoolGrowsPastItsCapacityAndNeverShrinks) {
    EXPECT_GE(tw.capacity(), 10000);
    eng::TweenManager small(4);
    std::vector<TweenId> ids;
    int calls = 0;
    for (int i = 0; i < 3000; ++i) ids.push_back(small.delayedCall(0.5f, [&] { ++calls; }).id());
    EXPECT_GE(small.capacity(), 3000);
    EXPECT_EQ(small.activeCount(), 3000);
    const int cap = small.capacity();
    // A smaller size changes nothing, while a larger one is taken exactly. The 3000 waiting calls
    // must survive both, which the step below checks.
    small.init(2);
    EXPECT_EQ(small.capacity(), cap);
    small.init(cap + 100);
    EXPECT_EQ(small.capacity(), cap + 100);
    small.step(0.5f);
    EXPECT_EQ(calls, 3000);
    EXPECT_EQ(std::set<TweenId>(ids.begin(), ids.end()).size(), ids.size());
}

TEST_F(TweenTest, CallbacksMayCancelPauseAndScheduleDuringTheStep) {
    int selfCalls = 0, victimCalls = 0, pausedCalls = 0, chained = 0;
    TweenId self = 0, pausing = 0;
    // The id is captured by reference because it is assigned only after the callback has been
    // made.
    self = tw.delayedCall(0.1f,
                          [&] {
                              ++selfCalls;
                              tw.cancel(self);
                          })
               .repeat(-1)
               .id();
    TweenId victim = 0;
    // Made before its victim and due at the same moment, so it runs first. The victim must then be
    // skipped, although it was already due in this step.
    tw.delayedCall(0.1f, [&] { tw.cancel(victim); });
    victim = tw.delayedCall(0.1f, [&] { ++victimCalls; }).id();
    pausing = tw.delayedCall(0.1f,
                             [&] {
                                 ++pausedCalls;
                                 tw.pause(pausing);
                             })
                  .repeat(-1)
                  .id();
    // The chained call is made during a step and starts in the next one.
    tw.delayedCall(0.1f, [&] { tw.delayedCall(0.0f, [&] { ++chained; }); });
    rt.frame(0.1f);
    EXPECT_EQ(chained, 0);
    frames(5, 0.1f);
    EXPECT_EQ(selfCalls, 1);
    EXPECT_EQ(victimCalls, 0);
    EXPECT_EQ(pausedCalls, 1);
    EXPECT_EQ(chained, 1);
    EXPECT_TRUE(tw.isPaused(pausing));
    // The pause came from inside the callback with no time left over, so the next call is due one
    // full period after resuming.
    tw.resume(pausing);
    rt.frame(0.1f);
    EXPECT_EQ(pausedCalls, 2);
}

TEST_F(TweenTest, CompletionMayStartTheNextTweenOnTheSameObject) {
    GameObject* o = make();
    int legs = 0;
    // Each completion starts the next move: the first ends at 1, the second at 2 and the third at
    // 3, where the count stops the chain. The function captures itself by reference, so it must
    // outlive every tween that uses it.
    std::function<void()> next = [&] {
        if (++legs < 3) tw.moveLocal(o, {float(legs + 1), 0, 0}, 0.1f).onComplete(next);
    };
    tw.moveLocal(o, {1, 0, 0}, 0.1f).onComplete(next);
    frames(10, 0.1f);
    EXPECT_EQ(legs, 3);
    EXPECT_EQ(o->localPosition(), Vec3(3, 0, 0));
    EXPECT_FALSE(tw.isTweening(o));
}

TEST_F(TweenTest, ClearOrGrowthFromACallbackIsSafe) {
    eng::TweenManager small(2);
    int late = 0;
    small.delayedCall(0.1f, [&] {
        // The pool of two slots has to grow while one of its own callbacks is still running, and
        // that callback goes on making calls afterwards.
        for (int i = 0; i < 500; ++i) small.delayedCall(0.1f, [&] { ++late; });
    });
    small.delayedCall(0.15f, [&] { small.clear(); });
    small.step(0.1f);
    // The 500 new calls and the clearing call; the one that made them has finished.
    EXPECT_EQ(small.activeCount(), 501);
    EXPECT_GE(small.capacity(), 501);
    // The clearing call comes first in the next step, before the 500 are due.
    small.step(0.1f);
    EXPECT_EQ(small.activeCount(), 0);
    // Long past the time of all 500 calls, to show that the clearing left none behind.
    small.step(1.0f);
    EXPECT_EQ(late, 0);
}

}  // namespace
