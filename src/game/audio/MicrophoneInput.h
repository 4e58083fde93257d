#pragma once
// The loudness at the microphone, measured every frame while the component is
// enabled. Nothing in the main scene carries it: it would record for nothing.
#include <string>

#include "engine/Component.h"
#include "platform/Microphone.h"

namespace game {

class MicrophoneInput : public eng::ComponentT<MicrophoneInput> {
public:
    static constexpr const char* kTypeName = "MicrophoneInput";

    float MicLoudness = 0;    // the last measured level, 0 to 1
    std::string _device;      // the microphone; the first one listed when empty
    int _sampleWindow = 128;  // samples per measurement
    bool _isInitialized = false;

    MicrophoneInput() = default;
    // A copy records nothing until it is enabled itself.
    MicrophoneInput(const MicrophoneInput& o);

    // Starts recording (the first microphone when none is named).
    void InitMic();
    // Stops recording.
    void StopMicrophone();
    // The peak power of the last window of samples, 0 to 1.
    float LevelMax() const;

    // The recording, for tests and the capture source.
    platform::Microphone& microphone() { return mic_; }

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    void update() override;
    void load(const nlohmann::json& data, eng::SceneLoader& loader) override;

private:
    platform::Microphone mic_;
};

}  // namespace game
