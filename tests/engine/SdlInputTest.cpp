// The desktop accelerometer against the game's shake detector, and SDL
// events turned into the frame's input.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/Clock.h"
#include "engine/Input.h"
#include "engine/Runtime.h"
#include "engine/sdl/SdlBackend.h"
#include "engine/sdl/VirtualAccelerometer.h"

namespace {

using eng::Vec2;
using eng::Vec3;
using eng::sdl::VirtualAccelerometer;

// The game's detector: a running mean at 0.2 per second and a shake on each
// rising edge of the squared deviation above 0.7 g^2.
struct ShakeDetector {
    // Starting from zero makes the resting reading of 1 g look like a shake: after the first frame
    // the squared deviation is about 0.99, above 0.7.
    Vec3 mean{0, 0, 0};
    bool above = false;
    int edges = 0;
    // The mean moves before the deviation is taken, so each reading slightly weakens its own
    // effect. The clamp keeps a step longer than five seconds from overshooting the reading.
    void feed(Vec3 a, float dt) {
        float t = std::clamp(0.2f * dt, 0.0f, 1.0f);
        mean = mean + (a - mean) * t;
        Vec3 d = a - mean;
        bool p = eng::dot(d, d) > 0.7f;
        // Counts only the step from below to above, so a deviation that stays high for many frames
        // is one shake.
        if (p && !above) ++edges;
        above = p;
    }
};

class VirtualAccelerometerTest : public ::testing::Test {
protected:
    static constexpr float kDt = 1.0f / 60;
    VirtualAccelerometer acc;
    ShakeDetector det;

    void SetUp() override {
        // The mean starts at zero: the resting reading counts once while it settles.
        frames(30.0f);
        // Exactly the one edge caused by the zero mean. It falls below the threshold after about
        // 0.9 s, and 30 s bring the mean close to rest, so later counts can start from zero.
        ASSERT_EQ(det.edges, 1);
        det.edges = 0;
    }
    // Zero seconds runs no frame at all, which the case with five jerks at once depends on.
    void frames(float seconds, float dt = kDt) {
        for (float t = 0; t < seconds; t += dt) det.feed(acc.reading(dt), dt);
    }
    // A drag of amplitude pixels, reversing every halfPeriod seconds.
    void drag(float seconds, float pixelsPerSecond, float halfPeriod) {
        float dir = 1, since = 0;
        for (float t = 0; t < seconds; t += kDt) {
            // Speed becomes a distance per frame: 3000 pixels per second are 50 pixels in 1/60 s.
            // The movement has to be passed on before the reading of the same frame is taken.
            acc.mouseMoved({dir * pixelsPerSecond * kDt, 0}, kDt);
            det.feed(acc.reading(kDt), kDt);
            since += kDt;
            // Half a period of 0.1 s turns round about every six frames; one longer than the whole
            // drag never turns.
            if (since >= halfPeriod) {
                dir = -dir;
                since = 0;
            }
        }
    }
};

TEST_F(VirtualAccelerometerTest, RestsAtOneGDownwards) {
    EXPECT_EQ(acc.reading(kDt), (Vec3{0, -1, 0}));
    frames(5.0f);
    EXPECT_EQ(det.edges, 0);
}

TEST_F(VirtualAccelerometerTest, EachJerkIsExactlyOneShake) {
    struct Case {
        const char* name;
        int jerks;
        float gap;  // seconds between them
        float dt;
    };
    const Case cases[] = {
        {"one", 1, 0, kDt},
        {"three, a tenth of a second apart", 3, 0.1f, kDt},
        {"five asked for at once", 5, 0, kDt},
        {"three at a slow frame rate", 3, 0.1f, 1.0f / 15},
    };
    for (const Case& c : cases) {
        det.edges = 0;
        // With a gap of 0 all jerks are asked for before a single reading. They still have to come
        // out as separate shakes, so the accelerometer must queue them and let the deviation fall
        // below the threshold in between.
        for (int i = 0; i < c.jerks; ++i) {
            acc.jerk();
            frames(c.gap, c.dt);
        }
        // Time for queued jerks to play out before they are counted.
        frames(1.0f, c.dt);
        EXPECT_EQ(det.edges, c.jerks) << c.name;
        EXPECT_EQ(acc.pendingJerks(), 0) << c.name;
        frames(5.0f, c.dt);
        EXPECT_EQ(det.edges, c.jerks) << c.name << ": nothing more while resting";
    }
}

TEST_F(VirtualAccelerometerTest, QuickBackAndForthDragsShakeAndSlowOrOneWayDragsDoNot) {
    // Only 5 pixels a frame, with turns, so neither the speed nor the turning is enough to count.
    drag(2.0f, 300, 0.5f);
    EXPECT_EQ(det.edges, 0) << "slow drags";
    drag(0.5f, 3000, 10.0f);
    EXPECT_EQ(det.edges, 0) << "a fast flick in one direction";
    // One second with a turn every 0.1 s has about ten turns. The count is given as a range
    // because the exact number depends on how the turns fall on frames.
    drag(1.0f, 2500, 0.1f);
    EXPECT_GE(det.edges, 6) << "about one shake per reversal";
    EXPECT_LE(det.edges, 10);
}

class EventPumpTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(eng::sdl::initSdl(true)); }
    eng::Clock clock = eng::Clock::simulated(0);
    eng::Runtime rt{clock, nullptr, 1};
    eng::sdl::EventPump pump{nullptr};

    void SetUp() override {
        // SDL's queue belongs to the process, so events left by an earlier test would otherwise
        // arrive in this one.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        // Finger positions are fractions of the screen, so this size decides the pixel values
        // expected below.
        rt.setScreenSize(800, 600);
    }
    // SDL_PushEvent copies the event and returns 1 when it was queued, so a local event may be
    // passed. Other values mean that it was filtered out or failed.
    static void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    static void mouseButton(bool down, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = button;
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = x;
        e.button.y = y;
        push(e);
    }
    static void mouseMove(int x, int y, int dx, int dy) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = x;
        e.motion.y = y;
        e.motion.xrel = dx;
        e.motion.yrel = dy;
        push(e);
    }
    static void finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        push(e);
    }
    static void key(SDL_Keycode k) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = k;
        push(e);
    }
    // One frame: events in, then the frame's one-frame events cleared.
    bool frame() {
        // Pumps only. A test calls endFrame on the input itself once it has looked at the
        // one-frame state; without that call, the state would carry over into the next frame. The
        // result turns false when a quit event arrives.
        bool open = pump.pump(rt, 1.0f / 60);
        return open;
    }
    // Finger 0 is the mouse and real fingers count from 1. Tests look the touch up again after
    // each frame instead of keeping the pointer.
    const eng::Touch* touch(int finger) {
        for (const auto& t : rt.input().touches())
            if (t.fingerId == finger) return &t;
        return nullptr;
    }
};

TEST_F(EventPumpTest, AClickWithinOneFrameBeginsThenEndsInTheNext) {
    mouseButton(true, 100, 200);
    mouseButton(false, 100, 200);
    ASSERT_TRUE(frame());
    auto& in = rt.input();
    ASSERT_NE(touch(0), nullptr);
    EXPECT_EQ(touch(0)->phase, eng::TouchPhase::Began);
    EXPECT_EQ(touch(0)->position, (Vec2{100, 200}));
    EXPECT_TRUE(in.mouseButtonDown());
    EXPECT_FALSE(in.mouseButtonUp());
    in.endFrame();
    // No new events here: the release that came with the press was held back, so code that polls
    // once a frame sees both the begin and the end.
    frame();
    ASSERT_NE(touch(0), nullptr);
    EXPECT_EQ(touch(0)->phase, eng::TouchPhase::Ended);
    EXPECT_TRUE(in.mouseButtonUp());
    EXPECT_FALSE(in.mouseButton());
    in.endFrame();
    frame();
    // An ended touch stays for one frame and is then gone.
    EXPECT_EQ(in.touchCount(), 0);
}

TEST_F(EventPumpTest, HeldMouseMovesTheTouchAndReleasesWhereItIs) {
    mouseButton(true, 10, 10);
    frame();
    rt.input().endFrame();
    mouseMove(50, 60, 40, 50);
    frame();
    EXPECT_EQ(touch(0)->phase, eng::TouchPhase::Moved);
    EXPECT_EQ(rt.input().mousePosition(), (Vec2{50, 60}));
    rt.input().endFrame();
    // A held button without movement keeps its touch, now stationary.
    frame();
    EXPECT_EQ(touch(0)->phase, eng::TouchPhase::Stationary);
    rt.input().endFrame();
    // No motion event leads here, so the final position has to come from the release itself.
    mouseButton(false, 55, 65);
    frame();
    EXPECT_EQ(touch(0)->phase, eng::TouchPhase::Ended);
    EXPECT_EQ(touch(0)->position, (Vec2{55, 65}));
}

TEST_F(EventPumpTest, RealTouchesAreFingersFromOneInScreenPixels) {
    // On 800 by 600 this is (400, 150), and the next finger is at (80, 540). SDL's ids 777 and 42
    // become fingers 1 and 2 in order of arrival, not of value.
    finger(SDL_FINGERDOWN, 777, 0.5f, 0.25f);
    finger(SDL_FINGERDOWN, 42, 0.1f, 0.9f);
    frame();
    ASSERT_NE(touch(1), nullptr);
    ASSERT_NE(touch(2), nullptr);
    EXPECT_EQ(touch(1)->position, (Vec2{400, 150}));
    EXPECT_EQ(touch(2)->position, (Vec2{80, 540}));
    EXPECT_EQ(touch(0), nullptr) << "the mouse is not pressed";
    rt.input().endFrame();
    finger(SDL_FINGERUP, 777, 0.5f, 0.25f);
    frame();
    EXPECT_EQ(touch(1)->phase, eng::TouchPhase::Ended);
    EXPECT_EQ(touch(2)->phase, eng::TouchPhase::Stationary);
    rt.input().endFrame();
    // Id 777 has ended and freed number 1, while 42 still holds 2, so the new finger gets the
    // lowest free number.
    finger(SDL_FINGERDOWN, 9, 0.0f, 0.0f);
    frame();
    ASSERT_NE(touch(1), nullptr) << "a free number is used again";
    EXPECT_EQ(touch(1)->phase, eng::TouchPhase::Began);
}

TEST_F(EventPumpTest, KeysBackTextAndResize) {
    key(SDLK_ESCAPE);
    key(SDLK_BACKSPACE);
    key(SDLK_RETURN);
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    // The event holds its text in a fixed array, so the copy is limited to that array's size.
    SDL_strlcpy(text.text.text, "ab", sizeof text.text.text);
    push(text);
    SDL_Event resize{};
    resize.type = SDL_WINDOWEVENT;
    resize.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    // For a size change, data1 is the width and data2 the height.
    resize.window.data1 = 1024;
    resize.window.data2 = 576;
    push(resize);
    frame();
    auto& in = rt.input();
    EXPECT_TRUE(in.backPressed());
    EXPECT_TRUE(in.backspacePressed());
    EXPECT_TRUE(in.enterPressed());
    EXPECT_EQ(in.typedText(), "ab");
    EXPECT_EQ(rt.screenWidth(), 1024);
    EXPECT_EQ(rt.screenHeight(), 576);
}

TEST_F(EventPumpTest, SpaceJoltsTheAccelerometerAndQuitClosesTheWindow) {
    EXPECT_EQ(rt.input().acceleration(), (Vec3{0, -1, 0}));
    key(SDLK_SPACE);
    frame();
    // The jolt may go either way, so only its size is checked. Above 1.5 g sideways, the squared
    // deviation passes 2.25, well over the detector's 0.7.
    EXPECT_GT(std::fabs(rt.input().acceleration().x), 1.5f);
    // Ten frames are a sixth of a second, after which the reading must be exactly at rest again.
    for (int i = 0; i < 10; ++i) frame();
    EXPECT_EQ(rt.input().acceleration(), (Vec3{0, -1, 0}));
    EXPECT_FALSE(pump.hasRealAccelerometer());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    push(quit);
    EXPECT_FALSE(frame());
}

}  // namespace
