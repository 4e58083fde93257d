/*
 * Turns script verbs into game input and whole frames of a fixed length. Taps, keys and shakes
 * change the input and then go through one private frame routine, which also delivers advert
 * reports, serves the game's own pictures, marks new scenes and corrects the clock; waiting for
 * the network runs frames of zero length instead. Trouble leaves as an exception: a verb that
 * cannot be done, the game quitting, or a signal. Restarting and killing share a path that drops
 * the renderer made for the old game, moves the clock while nothing runs, and starts again.
 */
#include "app/HeadlessDriver.h"

#include "engine/PrefStore.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ostream>
#include <thread>

#include <spdlog/spdlog.h>

#include "app/GameApp.h"
#include "app/Signals.h"
#include "engine/Clock.h"
#include "engine/GameObject.h"
#include "engine/PrefStore.h"
#include "engine/Numeric.h"
#include "engine/Probe.h"
#include "engine/Runtime.h"
#include "engine/ScreenCapture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/WebRequest.h"
#include "platform/HouseAdverts.h"

namespace app {

namespace {
// The longest house advert "advert watch" waits for (game seconds).
constexpr double kMaxAdvertWatchSeconds = 60;
constexpr eng::Vec3 kRest{0, -1, 0};     // lying still: gravity only
constexpr eng::Vec3 kJolt{2.0f, -1, 0};  // 2 g sideways: a squared deviation of about 4 g²
}  // namespace

// fps must be above zero, since both steps are its reciprocal. dt_ is the float step the game is
// given; exactDt_ is the same step in double, kept to undo the float's rounding error on the clock
// after a frame.
HeadlessDriver::HeadlessDriver(GameApp& app, int fps)
    : app_(app), fps_(fps), dt_(1.0f / static_cast<float>(fps)), exactDt_(1.0 / fps) {
    // Adverts load at once, and every report reaches the game in the frame after it was made.
    platform::houseAdverts().setLoadDelay(std::chrono::milliseconds(0));
}

HeadlessDriver::~HeadlessDriver() = default;

// Ask for it again after restart or kill: the earlier Runtime is gone then, and a kept reference
// would dangle.
eng::Runtime& HeadlessDriver::runtime() { return app_.runtime(); }
int HeadlessDriver::screenWidth() const { return app_.config().width; }
int HeadlessDriver::screenHeight() const { return app_.config().height; }

void HeadlessDriver::oneFrame() {
    // Tested ahead of the frame, so a long wait stops within one frame of the signal.
    if (int sig = quitSignal()) throw Interrupted(sig);
    auto& rt = app_.runtime();
    rt.input().setAcceleration(acceleration_);
    // Every advert report made so far reaches the game in this frame, and what the frame
    // asked has its answer before the script's next step.
    platform::houseAdverts().settle();
    rt.frame(dt_);
    platform::houseAdverts().settle();
    // Served before the quit test below, so a picture asked for in the game's last frame is still
    // drawn.
    if (rt.screenCapture().pending()) serveGameCaptures();
    // markScene stores the name even if the drawing fails, so a renderer that does not work warns
    // once per change of scene, not on every frame.
    if (marks_ && rt.sceneName() != markedScene_) markScene();
    if (rt.quitRequested()) throw GameQuit();
    // The frame moved the clock by the float step; keep it on exact multiples of 1/fps,
    // so that "wait 2" moves the clock by two seconds at any rate.
    app_.clock().advance(exactDt_ - static_cast<double>(dt_));
}

void HeadlessDriver::frames(long long n) {
    for (long long i = 0; i < n; ++i) oneFrame();
}

// Rounds to whole frames: at 60 fps, 0.5 s is 30 frames, while 0.005 s is 0.3 of a frame and runs
// none.
void HeadlessDriver::waitSeconds(double seconds) { frames(std::llround(seconds * fps_)); }

void HeadlessDriver::tap(std::optional<eng::Vec2> point) {
    // The list passed on has one point, so the empty-list case of the other overload, which comes
    // back here, cannot loop. Without a point it is the middle: (640, 360) on a 1280 by 720
    // screen.
    tap(std::vector<eng::Vec2>{point.value_or(eng::Vec2{screenWidth() * 0.5f, screenHeight() * 0.5f})});
}

void HeadlessDriver::tap(const std::vector<eng::Vec2>& points) {
    if (points.empty()) return tap(std::nullopt);
    auto& in = app_.runtime().input();
    in.setMousePosition(points[0]);
    for (std::size_t i = 0; i < points.size(); ++i) in.beginTouch(static_cast<int>(i), points[i]);
    in.pressMouse();
    // Separates down from up, so the game runs one frame with the fingers on the screen.
    oneFrame();
    auto& in2 = app_.runtime().input();
    for (std::size_t i = 0; i < points.size(); ++i) in2.endTouch(static_cast<int>(i), points[i]);
    in2.releaseMouse();
    oneFrame();
}

// At 60 fps a shake is 3 frames of jolt and 12 of rest. The lower bounds matter at slow rates: at
// 5 fps the jolt is 0.25 of a frame and would round to none, so it is raised to one, and the
// single frame of rest to two.
void HeadlessDriver::shake(int count) {
    // Long enough at any frame rate: 50 ms of jolt, 200 ms of rest after it.
    long long jolt = std::max(1L, std::lround(0.05 * fps_));
    long long rest = std::max(2L, std::lround(0.2 * fps_));
    for (int i = 0; i < count; ++i) {
        acceleration_ = kJolt;
        frames(jolt);
        acceleration_ = kRest;
        frames(rest);
    }
}

void HeadlessDriver::back() {
    app_.runtime().input().pressBack();
    oneFrame();
}

// Counts entries in listed until it reaches index, and reads only that entry's point. Without a
// match, as with an empty list or a negative index, the result is empty and listed is the length
// of the list. A probe that query does not know throws at once.
std::optional<eng::Vec2> HeadlessDriver::listedLike(int index, int& listed) {
    const std::string list = query("miniGame1.likes");
    listed = 0;
    std::size_t at = 0;
    while (at < list.size()) {
        std::size_t end = list.find(',', at);
        if (end == std::string::npos) end = list.size();
        const std::string entry = list.substr(at, end - at);
        if (listed++ == index) {
            // In "30@640:360" the '@' is at 2 and the ':' at 6, so the three characters from 3
            // give x = 640 and the rest from 7 gives y = 360.
            const std::size_t a = entry.find('@'), colon = entry.find(':');
            std::optional<std::int32_t> x, y;
            if (a != std::string::npos && colon != std::string::npos && colon > a) {
                x = eng::num::parseInt32(entry.substr(a + 1, colon - a - 1));
                y = eng::num::parseInt32(entry.substr(colon + 1));
            }
            if (!x || !y) throw DriverError("miniGame1.likes has an entry that is no point: \"" + entry + "\"");
            return eng::Vec2{static_cast<float>(*x), static_cast<float>(*y)};
        }
        at = end + 1;
    }
    return std::nullopt;
}

void HeadlessDriver::tapLike(int index) {
    // New likes pop in before they can be tapped: wait for one, but not for ever.
    int listed = 0;
    for (long long waited = 0;; ++waited) {
        if (auto p = listedLike(index, listed)) return tap(*p);
        // Tested after the look at the list: at 60 fps the list is read up to 61 times with 60
        // frames in between, so a like that appears in the last frame still counts.
        if (waited >= fps_) break;
        oneFrame();
    }
    throw DriverError("no like number " + std::to_string(index) + " to tap within a second: " + std::to_string(listed) +
                      " on screen");
}

void HeadlessDriver::hold() {
    app_.runtime().input().pressSpace();
    oneFrame();
}

// Unlike hold, the key going down has no extra frame of its own: 0.5 s at 60 fps is 30 frames
// down, then the one frame of release.
void HeadlessDriver::holdFor(double seconds) {
    app_.runtime().input().pressSpace();
    // At least one frame, so that the game sees the key down.
    frames(std::max(1LL, std::llround(seconds * fps_)));
    release();
}

void HeadlessDriver::release() {
    app_.runtime().input().releaseSpace();
    oneFrame();
}

// Calls the Button directly instead of touching its place on the screen, so the tests here for
// active, enabled and interactable decide whether a script may press it.
void HeadlessDriver::press(const std::string& path) {
    eng::GameObject* obj = app_.runtime().scene().find(path);
    if (!obj) throw DriverError("no object at \"" + path + "\"");
    auto* button = obj->getComponent<eng::Button>();
    if (!button) throw DriverError("\"" + path + "\" has no Button");
    if (!obj->activeInHierarchy()) throw DriverError("the button \"" + path + "\" is not active");
    if (!button->enabled()) throw DriverError("the Button of \"" + path + "\" is disabled");
    if (!button->interactable) throw DriverError("the button \"" + path + "\" is not interactable");
    button->press();
    oneFrame();
}

void HeadlessDriver::typeAt(const std::string& path, const std::string& text) {
    eng::GameObject* obj = app_.runtime().scene().find(path);
    if (!obj) throw DriverError("no object at \"" + path + "\"");
    auto* field = obj->getComponent<eng::InputField>();
    if (!field) throw DriverError("\"" + path + "\" has no InputField");
    if (!obj->activeInHierarchy()) throw DriverError("the text field \"" + path + "\" is not active");
    field->setText(text);
}

void HeadlessDriver::waitScene(const std::string& name, double seconds) {
    const long long most = std::llround(seconds * fps_);
    for (long long i = 0; i < most && app_.runtime().sceneName() != name; ++i) oneFrame();
    // Needed because the loop also ends when the frames run out; a scene reached in the very last
    // frame still passes.
    if (app_.runtime().sceneName() != name)
        throw DriverError("waitScene " + name + ": still in the scene \"" + app_.runtime().sceneName() + "\" after " +
                          std::to_string(most) + " frames");
}

void HeadlessDriver::markScene() {
    eng::Runtime& rt = app_.runtime();
    markedScene_ = rt.sceneName();
    if (!capture_) capture_ = captureFactory_(screenWidth(), screenHeight());
    std::string error;
    if (!capture_ || !capture_->capture(rt, {}, error)) {
        spdlog::warn("The first frame of {} could not be drawn: {}", markedScene_, capture_ ? error : "no renderer");
        return;
    }
    // Real time, not the game's simulated clock, and read after the drawing, so the time the
    // drawing took is included.
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    *marks_ << "first frame of " << markedScene_ << " at " << ms << std::endl;
}

// Running out of time is no error: it returns with requests still open and the script goes on.
void HeadlessDriver::awaitNetwork(double seconds) {
    // An answer may start the next request, or hand its outcome to the next frame: a few quiet frames in a row.
    constexpr int kQuietFrames = 5;
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    int quiet = 0;
    while (quiet < kQuietFrames && std::chrono::steady_clock::now() < until) {
        if (int sig = quitSignal()) throw Interrupted(sig);
        // Not oneFrame, which would move game time by a step; that is why the signal and quit
        // tests are repeated in this loop.
        app_.runtime().frame(0.0f);
        if (app_.runtime().quitRequested()) throw GameQuit();
        quiet = app_.runtime().web().pending() == 0 ? quiet + 1 : 0;
        if (quiet == 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

void HeadlessDriver::moveClock(double seconds) {
    checkClockMove(seconds);
    app_.clock().shift(seconds);
}

void HeadlessDriver::checkClockMove(double seconds) {
    // Moves add up: the clock must still be a date the game can write down.
    static const std::int64_t kFirst = eng::Clock::toTicks({1, 1, 1});
    static const std::int64_t kLast = eng::Clock::toTicks({9999, 12, 31, 23, 59, 59});
    // Summed in double, where a huge move cannot overflow as 64-bit ticks could. The range test
    // below is negated as a whole, so a NaN, which fails both comparisons, is refused too.
    const double to = static_cast<double>(app_.clock().nowLocalTicks()) + seconds * eng::Clock::kTicksPerSecond;
    if (!(to >= static_cast<double>(kFirst) && to <= static_cast<double>(kLast)))
        throw DriverError("the clock would leave the years 1 to 9999 (it is " +
                          eng::Clock::formatIso(app_.clock().nowLocalTicks()) + ")");
}

// The shared end of restart and kill, run once the old game is gone and the clock is moved.
// Clearing markedScene_ lets the first scene be marked again under the same name, and resetting
// acceleration_ keeps a jolt cut short by an exception out of the new game.
void HeadlessDriver::relaunch() {
    if (capture_) capture_->forgetRuntime();
    markedScene_.clear();
    acceleration_ = kRest;
    if (!app_.start()) throw std::runtime_error(app_.lastError());
    platform::houseAdverts().settle();
}

void HeadlessDriver::restart(double closedSeconds) {
    // Checked first, so a move out of range throws while the game is still running and untouched.
    checkClockMove(closedSeconds);
    // The capture's renderer uses resources of the Runtime, so it is dropped before the game is
    // shut down.
    if (capture_) capture_->forgetRuntime();
    app_.quit();
    if (closedSeconds != 0) moveClock(closedSeconds);
    relaunch();
}

void HeadlessDriver::kill(double closedSeconds) {
    checkClockMove(closedSeconds);
    if (capture_) capture_->forgetRuntime();
    app_.kill();
    if (closedSeconds != 0) moveClock(closedSeconds);
    relaunch();
}

void HeadlessDriver::screenshot(const std::filesystem::path& png) {
    // A folder that cannot be made is not reported here: the capture then fails to write the file,
    // and that error is thrown.
    std::error_code ec;
    if (png.has_parent_path()) std::filesystem::create_directories(png.parent_path(), ec);
    if (!capture_) capture_ = captureFactory_(screenWidth(), screenHeight());
    if (!capture_) throw DriverError("no off-screen renderer");
    std::string error;
    if (!capture_->capture(app_.runtime(), png, error))
        throw DriverError("cannot write the screenshot \"" + png.string() + "\": " + error);
}

void HeadlessDriver::serveGameCaptures() {
    if (!capture_) capture_ = captureFactory_(screenWidth(), screenHeight());
    eng::Runtime& rt = app_.runtime();
    rt.screenCapture().serve([&](const std::filesystem::path& png) {
        std::string error;
        if (capture_ && capture_->capture(rt, png, error, true)) return true;
        spdlog::warn("The game's picture {} could not be drawn: {}", png.string(), capture_ ? error : "no renderer");
        return false;
    });
}

std::string HeadlessDriver::textAt(const std::string& path) {
    eng::GameObject* obj = app_.runtime().scene().find(path);
    if (!obj) throw DriverError("no object at \"" + path + "\"");
    auto* text = obj->getComponent<eng::Text>();
    if (!text) text = obj->getComponentInChildren<eng::Text>(true);
    if (!text) throw DriverError("\"" + path + "\" has no Text");
    return text->text;
}

void HeadlessDriver::storeText(const std::string& key, const std::string& value) {
    eng::Runtime& rt = app_.runtime();
    if (!rt.hasPrefs()) throw DriverError("the game runs without a preference store");
    rt.prefs().setString(key, value);
    // Flushed now rather than left for the quit, since a kill that follows writes nothing and
    // would lose the value.
    if (!rt.prefs().flush()) throw DriverError("cannot write the preference store");
}

void HeadlessDriver::storeInt(const std::string& key, int value) {
    eng::Runtime& rt = app_.runtime();
    if (!rt.hasPrefs()) throw DriverError("the game runs without a preference store");
    rt.prefs().setInt(key, value);
    if (!rt.prefs().flush()) throw DriverError("cannot write the preference store");
}

void HeadlessDriver::setActiveAt(const std::string& path, bool on) {
    eng::GameObject* obj = app_.runtime().scene().find(path);
    if (!obj) throw DriverError("no object at \"" + path + "\"");
    obj->setActive(on);
}

void HeadlessDriver::advert(const std::string& what) {
    auto& adverts = platform::houseAdverts();
    if (auto mode = platform::parseHouseAdvertMode(what)) {
        adverts.setMode(*mode);
        return;
    }
    platform::HouseAdvertScreen* screen = adverts.screen();
    if (!screen || !screen->isOpen()) throw DriverError("no house advert is showing");
    if (what == "watch") {
        const long long most = std::llround(kMaxAdvertWatchSeconds * fps_);
        // Stops at zero seconds left, when the advert closes, or after 3600 frames at 60 fps, so
        // an advert whose count does not run down cannot hang the script.
        for (long long i = 0; i < most && screen->isOpen() && screen->secondsLeft() > 0; ++i) oneFrame();
        if (!screen->isOpen()) throw DriverError("the house advert closed before it was watched");
    }
    screen->closeByPlayer();
    // This frame's settle hands the game the report of the close before the script's next command.
    oneFrame();
}

bool HeadlessDriver::activeAt(const std::string& path) {
    eng::GameObject* obj = app_.runtime().scene().find(path);
    if (!obj) throw DriverError("no object at \"" + path + "\"");
    return obj->activeInHierarchy();
}

// The three prefixes are tried before the probes, so they hide a probe whose name starts with one.
// "text:Canvas/Title" looks up the path "Canvas/Title". A missing key, or no store at all, is the
// value "(absent)" and not an error, so a script can test for it.
std::string HeadlessDriver::query(const std::string& name) {
    if (name.rfind("text:", 0) == 0) return textAt(name.substr(5));
    if (name.rfind("active:", 0) == 0) return activeAt(name.substr(7)) ? "true" : "false";
    if (name.rfind("store:", 0) == 0) {
        eng::Runtime& rt = app_.runtime();
        auto v = rt.hasPrefs() ? rt.prefs().describe(name.substr(6)) : std::nullopt;
        return v ? *v : "(absent)";
    }
    auto& probes = eng::Probes::instance();
    if (auto v = probes.value(name)) return *v;
    throw DriverError("unknown name \"" + name + "\" (known: " + probes.namesText() +
                      ", text:PATH, active:PATH, store:KEY)");
}

}  // namespace app
