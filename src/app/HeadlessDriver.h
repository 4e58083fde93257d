#pragma once
// Runs the game without window or sound at a fixed step, as fast as the machine
// allows, and gives scripts their verbs: frames, taps, shakes, the back key,
// button presses, clock moves, restarts, kills, state queries and screenshots.
// Rendering happens only for a screenshot, into an off-screen target made on
// the first one.
#include <filesystem>
#include <iosfwd>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Math.h"

namespace eng {
class Runtime;
}

namespace app {

class GameApp;

// Renders the current frame of a Runtime into a PNG file.
class FrameCapture {
public:
    virtual ~FrameCapture() = default;
    // rgb: three channels (the game's own pictures), else with an opaque alpha channel.
    // An empty png only draws the frame.
    virtual bool capture(eng::Runtime& rt, const std::filesystem::path& png, std::string& error, bool rgb = false) = 0;
    // The Runtime it drew is gone (restart, kill): drop what was made for it.
    virtual void forgetRuntime() = 0;
};
// The SDL off-screen renderer (OffscreenCapture.cpp).
std::unique_ptr<FrameCapture> makeOffscreenCapture(int width, int height);

// A verb that cannot be carried out (a missing button, an unknown name).
class DriverError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
// The game asked to quit (a quit button): the run ends as the application would.
class GameQuit : public std::runtime_error {
public:
    GameQuit() : std::runtime_error("the game quit") {}
};
// SIGINT or SIGTERM arrived during the run.
class Interrupted : public std::runtime_error {
public:
    explicit Interrupted(int sig) : std::runtime_error("interrupted"), signal(sig) {}
    int signal;
};

class HeadlessDriver {
public:
    // app must be started already.
    HeadlessDriver(GameApp& app, int fps);
    ~HeadlessDriver();

    eng::Runtime& runtime();
    float step() const { return dt_; }
    int screenWidth() const;
    int screenHeight() const;

    void frames(long long n);
    void waitSeconds(double seconds);  // round(seconds × fps) frames
    // A touch (and the mouse) that begins at the point, one frame, ends there, one frame.
    void tap(std::optional<eng::Vec2> screenPoint);
    // Several fingers landing in the same frame; the mouse follows the first.
    void tap(const std::vector<eng::Vec2>& screenPoints);
    // Jolts of the accelerometer, each a rising edge for the shake detector.
    void shake(int count);
    void back();  // the back key, one frame
    // A tap on the like at this place of the probe miniGame1.likes ("30@640:360,..."), after
    // waiting up to a second of frames for the list to reach it.
    void tapLike(int index);
    // The Space key (a held game button) goes down, one frame; it stays down until release().
    void hold();
    // Space down, round(seconds × fps) frames (at least one), then up, one frame.
    void holdFor(double seconds);
    void release();                       // Space up, one frame
    void press(const std::string& path);  // the Button at the path, then one frame
    void moveClock(double seconds);
    // Quit as the application quits, move the clock by closedSeconds, start again.
    void restart(double closedSeconds = 0);
    // Stop at once (nothing written), move the clock by closedSeconds, start afresh.
    void kill(double closedSeconds = 0);
    void screenshot(const std::filesystem::path& png);
    // Writes one key of the preference store at once (committed); the game
    // reads it on its next start.
    void storeText(const std::string& key, const std::string& value);
    void storeInt(const std::string& key, int value);
    void setActiveAt(const std::string& path, bool on);  // no frame runs
    // The house adverts: "normal", "fail-load", "fail-show" set what they do (no frame runs);
    // "watch" runs frames until the advert on screen is watched, then closes it; "close" closes it now.
    void advert(const std::string& what);
    // Types into the InputField at the path (replacing its text); no frame runs.
    void typeAt(const std::string& path, const std::string& text);
    // Frames of no game time, in real time, until no web request of the game waits for its
    // answer (at most `seconds`): the network does not follow the simulated clock.
    void awaitNetwork(double seconds);
    // Frames until the named scene runs (at once when it does), at most round(seconds × fps);
    // a DriverError naming the scene it is still in after that.
    void waitScene(const std::string& name, double seconds);
    // From now on, prints "first frame of NAME at MS" (milliseconds since 1970) to out when a
    // scene's first frame has been drawn off screen: start-up measurements from outside.
    void markSceneFrames(std::ostream* out) { marks_ = out; }

    // A probe name, "text:PATH" or "active:PATH". Throws DriverError.
    std::string query(const std::string& name);
    std::string textAt(const std::string& path);
    bool activeAt(const std::string& path);

    void setCaptureFactory(std::unique_ptr<FrameCapture> (*factory)(int, int)) { captureFactory_ = factory; }

private:
    void oneFrame();
    // Writes the pictures the game asked for of the frame just run.
    void serveGameCaptures();
    // The screen point of the like at this place of miniGame1.likes; listed: how many it lists.
    std::optional<eng::Vec2> listedLike(int index, int& listed);
    void relaunch();
    // Throws DriverError when the clock moved by seconds would leave the years 1 to 9999.
    void checkClockMove(double seconds);

    GameApp& app_;
    int fps_;
    float dt_;
    double exactDt_;
    eng::Vec3 acceleration_{0, -1, 0};
    std::unique_ptr<FrameCapture> capture_;
    std::unique_ptr<FrameCapture> (*captureFactory_)(int, int) = &makeOffscreenCapture;
    std::ostream* marks_ = nullptr;
    std::string markedScene_;  // the scene whose first frame was marked last
    void markScene();
};

}  // namespace app
