#include "engine/Runtime.h"

#include <cassert>

#include "engine/Clock.h"
#include "engine/Haptics.h"
#include "engine/MainThreadQueue.h"
#include "engine/Random.h"
#include "engine/Resources.h"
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
    scene_->addDestroyListener([this](GameObject* o) { tweens_->cancelObject(o); });
}

Runtime::~Runtime() {
    // Objects go before the services their components may still reach.
    tweens_->clear();
    scene_.reset();
    web_.reset();  // stops its worker before the queue goes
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
    mainThread_->drain();
    scene_->runStarts();
    time_.fixedAccumulator += dt;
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

void Runtime::quit() {
    scene_->applicationQuit();
    tweens_->clear();
    scene_->destroyAll();
}

}  // namespace eng
