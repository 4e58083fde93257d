/*
 * Owns the services of a running game and drives them frame by frame. A new Runtime makes itself
 * the one get() returns and puts the former back when destroyed, so nested ones must go in reverse
 * order. Load requests are only recorded; frame() advances them ahead of the queue and the scene's
 * callbacks, and switches scenes there.
 */
#include "engine/Runtime.h"

#include <cassert>

#include <spdlog/spdlog.h>

#include "engine/Clock.h"
#include "engine/Haptics.h"
#include "engine/MainThreadQueue.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/SceneSwitch.h"
#include "engine/ScreenCapture.h"
#include "engine/Tween.h"
#include "engine/WebRequest.h"
#include "engine/audio/Audio.h"

namespace eng {

namespace {
Runtime* current = nullptr;
}

Runtime::Runtime(Clock& clock, PrefStore* prefs, std::uint32_t seed)
    : clock_(clock),
      prefs_(prefs),
      scene_(std::make_unique<Scene>()),
      tweens_(std::make_unique<TweenManager>()),
      random_(std::make_unique<Random>(seed)),
      mainThread_(std::make_unique<MainThreadQueue>()),
      web_(std::make_unique<WebClient>(*mainThread_)),
      audio_(std::make_unique<AudioSystem>()),
      resources_(std::make_unique<Resources>()),
      haptics_(std::make_unique<NullHaptics>()),
      capture_(std::make_unique<ScreenCapture>(*mainThread_)),
      previous_(current) {
    seed_ = seed;
    current = this;
    // Tweens of a destroyed object are cancelled through the scene, so each new scene needs this
    // listener again; advanceSceneLoad adds it.
    scene_->addDestroyListener([this](GameObject* o) { tweens_->cancelObject(o); });
}

Runtime::~Runtime() {
    pendingLoad_.reset();  // its worker and its half-built scene go first
    // Objects go before the services their components may still reach.
    tweens_->clear();
    scene_.reset();
    web_.reset();  // stops its worker before the queue goes
    // Put back after the scene is gone, because its onDestroy handlers may still call get().
    current = previous_;
}

Runtime& Runtime::get() {
    assert(current && "no Runtime");
    return *current;
}

bool Runtime::exists() { return current != nullptr; }

void Runtime::setHaptics(std::unique_ptr<Haptics> h) { haptics_ = std::move(h); }

void Runtime::frame(float dt) {
    time_.deltaTime = dt;
    time_.time += dt;
    ++time_.frameCount;
    clock_.advance(dt);
    if (pendingLoad_) advanceSceneLoad();
    mainThread_->drain();
    scene_->runStarts();
    time_.fixedAccumulator += dt;
    // Whole steps are taken and the rest is carried over: with a step of 0.02, a frame of 0.05
    // runs two and leaves 0.01. A short frame may run none.
    while (time_.fixedAccumulator >= time_.fixedDeltaTime) {
        time_.fixedAccumulator -= time_.fixedDeltaTime;
        ++time_.fixedStepCount;
        scene_->fixedUpdate();
    }
    scene_->update();
    tweens_->step(dt);
    audio_->step(dt);
    scene_->onGUI();
    scene_->flushDestroyed(dt);
    input_.endFrame();
}

void Runtime::requestLoad(const std::string& name, bool async) {
    // A caller of loadSceneAsync may still hold the replaced operation and learns its end from
    // this mark.
    if (pendingLoad_) pendingLoad_->markFailed("replaced by a load of \"" + name + "\"");
    pendingLoad_.reset();
    pendingLoad_ = std::make_shared<SceneLoadOperation>(name, *resources_, async, deterministicLoads_);
}

void Runtime::loadScene(const std::string& name) { requestLoad(name, false); }

std::shared_ptr<const SceneLoadOperation> Runtime::loadSceneAsync(const std::string& name) {
    requestLoad(name, true);
    return pendingLoad_;
}

void Runtime::advanceSceneLoad() {
    // This share keeps the operation alive after pendingLoad_ is reset; its name and markDone are
    // still needed.
    std::shared_ptr<SceneLoadOperation> op = pendingLoad_;
    std::unique_ptr<Scene> next;
    try {
        next = op->step();
    } catch (const std::exception& e) {
        // The running scene stays; the player keeps what is on the screen.
        spdlog::error("Cannot load the scene \"{}\": {}", op->sceneName(), e.what());
        op->markFailed(e.what());
        pendingLoad_.reset();
        return;
    }
    if (!next) return;
    // Cleared before any handler runs, so a load requested during the teardown or by the new scene
    // is kept for the next frame.
    pendingLoad_.reset();
    // The old scene goes while it is still the current one (its handlers may reach it).
    scene_->destroyAll();
    tweens_->clear();
    std::unique_ptr<Scene> old = std::move(scene_);
    scene_ = std::move(next);
    scene_->addDestroyListener([this](GameObject* o) { tweens_->cancelObject(o); });
    sceneName_ = op->sceneName();
    old.reset();
    spdlog::info("Scene \"{}\"", sceneName_);
    op->markDone();
    // Comes last: the awake and onEnable calls held back during the load run here and already find
    // the new scene and its name in the Runtime.
    scene_->endLoad();
}

void Runtime::quit() {
    // A half-built scene must not take over any more. The quit callbacks then run while the
    // objects are still alive.
    pendingLoad_.reset();
    scene_->applicationQuit();
    tweens_->clear();
    scene_->destroyAll();
}

}  // namespace eng
