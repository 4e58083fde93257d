// The microphone level over a fake capture device, and the real SDL capture
// on a machine without a microphone.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/Clock.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/audio/Audio.h"
#include "engine/sdl/SdlBackend.h"
#include "game/audio/MicrophoneInput.h"

#include "../../engine/LogCapture.h"

namespace {

// A capture device that records whatever the test feeds it.
class FakeCaptureBackend : public eng::SilentAudioBackend {
public:
    std::vector<std::string> names{"Fake Mic"};
    eng::CaptureSink sink;
    std::string opened;
    int rate = 0;

    std::vector<std::string> captureDevices() override { return names; }
    std::unique_ptr<eng::CaptureHandle> openCapture(const std::string& device, int r, eng::CaptureSink s) override {
        opened = device;
        rate = r;
        sink = std::move(s);
        return std::make_unique<eng::CaptureHandle>();
    }
    void feed(std::vector<float> samples) { sink(samples.data(), samples.size()); }
};

class MicrophoneTest : public ::testing::Test {
protected:
    eng::Clock clock = eng::Clock::simulated(0);
    eng::Runtime rt{clock, nullptr, 1};
    FakeCaptureBackend* fake = nullptr;

    void SetUp() override {
        auto b = std::make_unique<FakeCaptureBackend>();
        fake = b.get();
        rt.audio().setBackend(std::move(b));
    }
    game::MicrophoneInput* mic() {
        eng::GameObject* o = rt.scene().createObject("Mic");
        return o->addComponent<game::MicrophoneInput>();
    }
};

TEST_F(MicrophoneTest, TheLevelIsThePeakPowerOfTheLastWindow) {
    game::MicrophoneInput* m = mic();
    ASSERT_TRUE(m->_isInitialized);
    EXPECT_EQ(fake->opened, "Fake Mic") << "the first microphone listed";
    EXPECT_EQ(fake->rate, 44100);

    // 128 samples are not enough: the level needs more than one window.
    fake->feed(std::vector<float>(128, 0.9f));
    rt.frame(0.016f);
    EXPECT_EQ(m->MicLoudness, 0.0f);

    // The window is the 128 samples before the last one written.
    std::vector<float> w(128, 0.0f);
    w[10] = 0.5f;
    w[100] = -0.8f;
    w.push_back(1.0f);  // the newest sample lies outside the window
    fake->feed(w);
    rt.frame(0.016f);
    EXPECT_FLOAT_EQ(m->MicLoudness, 0.64f);

    fake->feed(std::vector<float>(300, 0.1f));
    rt.frame(0.016f);
    EXPECT_NEAR(m->MicLoudness, 0.01f, 1e-6f);
    // The short ring, not 999 s of 44.1 kHz (about 176 MB).
    EXPECT_LT(m->microphone().bufferBytes(), std::size_t{1} << 20);
}

TEST_F(MicrophoneTest, StoppingForgetsTheRecordingAndANamedDeviceIsUsed) {
    game::MicrophoneInput* m = mic();
    fake->feed(std::vector<float>(500, 0.5f));
    rt.frame(0.016f);
    EXPECT_FLOAT_EQ(m->MicLoudness, 0.25f);
    m->setEnabled(false);
    EXPECT_FALSE(m->microphone().recording());
    EXPECT_EQ(m->LevelMax(), 0.0f);

    fake->names = {"Fake Mic", "Headset"};
    m->_device = "Headset";
    m->setEnabled(true);
    EXPECT_EQ(fake->opened, "Headset");
    EXPECT_EQ(m->LevelMax(), 0.0f) << "a new recording starts empty";
}

TEST_F(MicrophoneTest, NoMicrophoneGivesLevelZeroAndOneLogLine) {
    fake->names.clear();
    lptest::LogCapture log;
    game::MicrophoneInput* m = mic();
    for (int i = 0; i < 5; ++i) rt.frame(0.016f);
    EXPECT_TRUE(m->_isInitialized);
    EXPECT_FALSE(m->microphone().recording());
    EXPECT_EQ(m->MicLoudness, 0.0f);
    const std::string text = log.text();
    EXPECT_NE(text.find("no capture device"), std::string::npos) << text;
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
}

TEST(SdlMicrophoneTest, WithoutACaptureDeviceTheLevelIsZero) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    auto backend = eng::sdl::makeAudioBackend();
    platform::Microphone mic;
    // The dummy driver has no microphone; a real one may: either way nothing breaks.
    bool started = mic.start(*backend, "");
    if (backend->captureDevices().empty()) {
        EXPECT_FALSE(started);
    }
    EXPECT_EQ(started, mic.recording());
    float level = mic.levelMax(128);
    EXPECT_GE(level, 0.0f);
    EXPECT_LE(level, 1.0f);
    mic.stop();
    EXPECT_FALSE(mic.recording());
}

}  // namespace
