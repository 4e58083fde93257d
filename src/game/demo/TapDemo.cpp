/*
 * Turns touches and device motion into strokes of a small singing scene. Each frame update()
 * compares the acceleration with its running mean and looks for a fresh touch, then calls shake()
 * or tap(). Both count the stroke, start the same jump at different heights, play a clip and
 * refresh the labels, but the tap count alone goes to the preference store. awake() has to record
 * the performer's rest pose before the first jump, because every jump starts from that pose and
 * returns to it.
 */
#include "game/demo/TapDemo.h"

#include <algorithm>
#include <string>

#include "engine/GameObject.h"
#include "engine/Haptics.h"
#include "engine/Input.h"
#include "engine/PrefStore.h"
#include "engine/Probe.h"
#include "engine/Runtime.h"
#include "engine/SceneData.h"
#include "engine/SceneLoader.h"
#include "engine/audio/Audio.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiQuery.h"

namespace game {

using eng::Runtime;

void TapDemo::load(const nlohmann::json& d, eng::SceneLoader& loader) {
    loader.ref(d, "performer", performer);
    loader.ref(d, "note", note);
    loader.ref(d, "tapsText", tapsText);
    loader.ref(d, "goldText", goldText);
    eng::read(d, "jumpHeight", jumpHeight);
    eng::read(d, "jumpSeconds", jumpSeconds);
    eng::read(d, "shakeThreshold", shakeThreshold);
    eng::read(d, "meanRate", meanRate);
}

void TapDemo::visitRefs(eng::RefVisitor& v) {
    v(performer);
    v(note);
    v(tapsText);
    v(goldText);
}

void TapDemo::awake() {
    auto& rt = Runtime::get();
    // A negative stored count is read as 0; without a preference store the count keeps its initial
    // value.
    if (rt.hasPrefs()) taps = std::max(0, rt.prefs().getInt(kStoreKey, 0));
    if (performer) {
        restPosition_ = performer->localPosition();
        restScale_ = performer->localScale();
    }
    if (note) note->setActive(false);
    auto& probes = eng::Probes::instance();
    // The probes capture this, so onDestroy() has to remove them before the component goes.
    probes.add("taps", this, [this] { return std::to_string(taps); });
    probes.add("shakes", this, [this] { return std::to_string(shakes); });
    refresh();
}

void TapDemo::onDestroy() {
    auto& probes = eng::Probes::instance();
    probes.remove("taps", this);
    probes.remove("shakes", this);
}

void TapDemo::onApplicationQuit() { store(); }

void TapDemo::update() {
    auto& rt = Runtime::get();
    const eng::Input& in = rt.input();

    // Shake: the deviation from a slow running mean rises above the threshold.
    eng::Vec3 a = in.acceleration();
    // The first sample becomes the mean, so the first deviation is zero. From a zero mean, gravity
    // alone (1 g, squared 1) would pass the 0.7 threshold and count as a shake.
    if (!haveMean_) {
        mean_ = a;  // a device lying still is not a shake
        haveMean_ = true;
    }
    // At a rate of 0.2 and a frame of 1/60 s the mean moves about 0.3% towards the sample. The
    // clamp keeps a very long frame from carrying it past the sample.
    float t = std::clamp(meanRate * rt.time().deltaTime, 0.0f, 1.0f);
    mean_ = eng::lerp(mean_, a, t);
    eng::Vec3 dev = a - mean_;
    // Compares squares, which spares a root: 0.7 corresponds to a deviation of about 0.84 g.
    bool peak = eng::dot(dev, dev) > shakeThreshold;
    // Acts on the change, not the level: a peak lasting ten frames counts once, and the deviation
    // must fall back to the threshold or below before another can count.
    if (peak != lastPeak_) {
        lastPeak_ = peak;
        if (peak) shake();
    }

    // Tap: a touch that began this frame away from the interface; several fingers count once.
    for (const eng::Touch& touch : in.touches()) {
        if (touch.phase == eng::TouchPhase::Began && !eng::ui::isPointerOverUI(touch.position)) {
            tap();
            break;
        }
    }
}

void TapDemo::tap() {
    ++taps;
    store();
    jump(jumpHeight);
    auto& audio = Runtime::get().audio();
    if (auto* clip = audio.clip("sing")) audio.playOneShot(clip, 0.8f);
    refresh();
}

void TapDemo::shake() {
    ++shakes;
    // With the default height of 0.3 this makes a jump of 0.45.
    jump(jumpHeight * 1.5f);
    auto& rt = Runtime::get();
    rt.haptics().vibrate(50);
    if (auto* clip = rt.audio().clip("sing")) rt.audio().playOneShot(clip, 1.0f);
    refresh();
}

void TapDemo::resetTaps() {
    taps = 0;
    shakes = 0;
    store();
    refresh();
}

void TapDemo::jump(float height) {
    if (!performer) return;
    auto& tw = Runtime::get().tweens();
    // A new stroke restarts the jump from the ground, so fast taps never drift upwards.
    tw.cancel(jumpTween_);
    // Both old tweens end before the pose is reset; one left running would go on writing over the
    // restored position or scale.
    tw.cancel(squashTween_);
    performer->setLocalPosition(restPosition_);
    performer->setLocalScale(restScale_);
    jumpTween_ = tw.moveLocal(performer, restPosition_ + eng::Vec3{0, height, 0}, jumpSeconds)
                     .ease(eng::Ease::OutSine)
                     .pingPong(1)
                     .id();
    // Relative to the rest scale: 8% thinner and 10% taller at the top, then back.
    eng::Vec3 stretch = eng::mul(restScale_, {0.92f, 1.1f, 0.92f});
    squashTween_ = tw.scale(performer, stretch, jumpSeconds).ease(eng::Ease::OutQuad).pingPong(1).id();
    if (note) {
        note->setActive(true);
        // Without this, the hide call of an earlier stroke would take the note away in the middle
        // of the new one. By default the note stays 0.48 s, longer than the 0.32 s jump.
        tw.cancel(noteCall_);
        eng::GameObject* n = note;
        noteCall_ = tw.delayedCall(gameObject(), jumpSeconds * 3.0f, [n] { n->setActive(false); }).id();
    }
}

void TapDemo::refresh() {
    if (tapsText) tapsText->text = std::to_string(taps) + (taps == 1 ? " song" : " songs");
    if (goldText) goldText->text = std::to_string(taps);
}

void TapDemo::store() {
    auto& rt = Runtime::get();
    if (rt.hasPrefs()) rt.prefs().setInt(kStoreKey, taps);
}

}  // namespace game
