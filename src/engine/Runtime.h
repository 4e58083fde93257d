#pragma once
// The running game's services, reached by components through Runtime::get():
// the scene, frame time, input, tweens and delayed calls, random numbers, the
// injected clock, the main-thread queue, audio, the preference store, resources.
//
// One frame (Runtime::frame):
//   time advances; the clock moves on; the main-thread queue runs (worker
//   completions, resumed routines); starts; fixed steps; updates; tweens and
//   delayed calls; audio; the interface pass; the destruction safe point; the
//   input's one-frame events are cleared.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/Input.h"
#include "engine/Scene.h"
#include "engine/Time.h"

namespace eng {

class TweenManager;
class Random;
class Clock;
class MainThreadQueue;
class WebClient;
class AudioSystem;
class PrefStore;
class Resources;
class Haptics;
class ScreenCapture;
class SceneLoadOperation;

class Runtime {
public:
    // clock and prefs stay owned by the caller: they outlive a restart of the game.
    Runtime(Clock& clock, PrefStore* prefs, std::uint32_t seed);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    static Runtime& get();
    static bool exists();
    // The running game's store; null without a running game or without a store.
    static PrefStore* currentPrefs() { return exists() ? get().prefs_ : nullptr; }

    Scene& scene() { return *scene_; }
    Time& time() { return time_; }
    Input& input() { return input_; }
    TweenManager& tweens() { return *tweens_; }
    Random& random() { return *random_; }
    // The seed the run's random source started from (for streams of their own that must not
    // depend on how often others drew).
    std::uint32_t seed() const { return seed_; }
    Clock& clock() { return clock_; }
    MainThreadQueue& mainThread() { return *mainThread_; }
    WebClient& web() { return *web_; }
    AudioSystem& audio() { return *audio_; }
    PrefStore& prefs() { return *prefs_; }
    bool hasPrefs() const { return prefs_ != nullptr; }
    Resources& resources() { return *resources_; }
    Haptics& haptics() { return *haptics_; }
    // Pictures of the drawn frame, written by the front end that draws.
    ScreenCapture& screenCapture() { return *capture_; }
    void setHaptics(std::unique_ptr<Haptics> h);

    // Screen in pixels; the interface lays itself out for it.
    int screenWidth() const { return screenW_; }
    int screenHeight() const { return screenH_; }
    void setScreenSize(int w, int h) {
        screenW_ = w;
        screenH_ = h;
    }

    // --- scenes (engine/SceneSwitch.h): one runs at a time
    // The running scene's name ("MainScene").
    const std::string& sceneName() const { return sceneName_; }
    void setSceneName(std::string name) { sceneName_ = std::move(name); }
    // Switches to the named scene at the top of the next frame, built all at once.
    void loadScene(const std::string& name);
    // Builds the named scene over the next frames while this one runs; the
    // switch follows in the frame its last part is built. A newer request
    // replaces one still loading.
    std::shared_ptr<const SceneLoadOperation> loadSceneAsync(const std::string& name);
    // The load that has not switched yet, if any.
    const SceneLoadOperation* pendingSceneLoad() const { return pendingLoad_.get(); }
    // On (the default): each frame of an asynchronous load waits for its share
    // of the worker's files, so a load takes the same frames every run. The
    // window turns it off, and never waits.
    void setDeterministicLoads(bool on) { deterministicLoads_ = on; }

    // Runs one frame of dt seconds.
    void frame(float dt);
    // The application quits: onApplicationQuit everywhere, then every object is destroyed.
    void quit();
    // Asked by the game (a quit button); the front end ends its loop after this frame.
    void requestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

private:
    void requestLoad(const std::string& name, bool async);
    void advanceSceneLoad();

    Clock& clock_;
    PrefStore* prefs_;
    std::unique_ptr<Scene> scene_;
    Time time_;
    Input input_;
    std::unique_ptr<TweenManager> tweens_;
    std::unique_ptr<Random> random_;
    std::unique_ptr<MainThreadQueue> mainThread_;
    std::unique_ptr<WebClient> web_;  // after the queue it posts to
    std::unique_ptr<AudioSystem> audio_;
    std::unique_ptr<Resources> resources_;
    std::unique_ptr<Haptics> haptics_;
    std::unique_ptr<ScreenCapture> capture_;
    int screenW_ = 1280, screenH_ = 720;
    std::uint32_t seed_ = 0;
    bool quitRequested_ = false;
    std::string sceneName_;
    std::shared_ptr<SceneLoadOperation> pendingLoad_;
    bool deterministicLoads_ = true;
    Runtime* previous_ = nullptr;
};

}  // namespace eng
