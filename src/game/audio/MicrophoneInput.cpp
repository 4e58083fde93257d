/*
 * Polls a microphone's peak level once a frame: enabling the component starts the recording,
 * update copies the level into MicLoudness, and disabling or destroying it stops the recording and
 * zeroes the level.
 */
#include "game/audio/MicrophoneInput.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/Runtime.h"
#include "engine/SceneData.h"
#include "engine/audio/Audio.h"

namespace game {

// Copies only the two settings; the recorder, level and flag take their defaults, so two
// components never share a recording.
MicrophoneInput::MicrophoneInput(const MicrophoneInput& o)
    : eng::ComponentT<MicrophoneInput>(o), _device(o._device), _sampleWindow(o._sampleWindow) {}

void MicrophoneInput::load(const nlohmann::json& d, eng::SceneLoader&) {
    eng::read(d, "_device", _device);
    eng::read(d, "_sampleWindow", _sampleWindow);
}

void MicrophoneInput::InitMic() {
    MicLoudness = 0;
    // Without a microphone the level stays 0 (the start logged why).
    if (eng::Runtime::exists()) mic_.start(eng::Runtime::get().audio().backend(), _device);
    _isInitialized = true;
}

void MicrophoneInput::StopMicrophone() {
    mic_.stop();
    MicLoudness = 0;
}

float MicrophoneInput::LevelMax() const {
    // The window cannot be larger than what the ring holds.
    const int window = std::clamp(_sampleWindow, 0, static_cast<int>(platform::Microphone::kRingSamples) - 1);
    // A negative window becomes 0, and an oversized one becomes one sample less than the ring.
    return mic_.levelMax(window);
}

void MicrophoneInput::onEnable() { InitMic(); }

void MicrophoneInput::onDisable() { StopMicrophone(); }

void MicrophoneInput::onDestroy() { StopMicrophone(); }

void MicrophoneInput::update() { MicLoudness = LevelMax(); }

}  // namespace game
