// Clips, audio sources and the silent back end, which keeps time without a device.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/Clock.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/Resources.h"
#include "engine/Runtime.h"
#include "engine/SceneLoader.h"
#include "engine/audio/Audio.h"

namespace {

namespace fs = std::filesystem;
using eng::AudioSource;

void put32(std::string& s, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}
void put16(std::string& s, std::uint16_t v) {
    s.push_back(static_cast<char>(v & 0xff));
    s.push_back(static_cast<char>(v >> 8));
}

// A mono 16-bit WAV file of the given length; dataSize overrides the header's count.
std::string wav(float seconds, std::uint32_t rate = 8000, long long dataSize = -1) {
    std::uint32_t bytes = static_cast<std::uint32_t>(seconds * rate) * 2;
    std::string s = "RIFF";
    put32(s, 36 + bytes);
    s += "WAVEfmt ";
    put32(s, 16);
    put16(s, 1);
    put16(s, 1);
    put32(s, rate);
    put32(s, rate * 2);
    put16(s, 2);
    put16(s, 16);
    s += "LIST";  // a chunk to skip before the data
    put32(s, 3);
    s += "abc";
    s.push_back('\0');  // odd chunks are padded
    s += "data";
    put32(s, dataSize < 0 ? bytes : static_cast<std::uint32_t>(dataSize));
    s.append(bytes, '\0');
    return s;
}

// Records what sources ask of the back end, on top of the silent timing.
class RecordingBackend : public eng::SilentAudioBackend {
public:
    std::vector<float>* volumes;
    explicit RecordingBackend(std::vector<float>* v) : volumes(v) {}
    eng::VoiceId play(const eng::AudioClip& c, float volume, bool loop) override {
        volumes->push_back(volume);
        return SilentAudioBackend::play(c, volume, loop);
    }
    void setVolume(eng::VoiceId, float volume) override { volumes->push_back(volume); }
};

class AudioSourceTest : public ::testing::Test {
protected:
    fs::path dir;
    eng::Clock clock = eng::Clock::simulated(0);
    eng::Runtime rt{clock, nullptr, 1};

    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("lp-audio-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        fs::create_directories(dir / "Audio");
        write("Audio/beep.wav", wav(0.5f));
        write("Audio/song.ogg", std::string("OggS") + std::string(60, '\x01'));
        write("Audio/tag.mp3", std::string("ID3") + std::string(60, '\x02'));
        write("notes.txt", "these are words, not sound");
        rt.resources().setAssetsDir(dir);
        eng::registerEngineComponents();
    }
    void TearDown() override { fs::remove_all(dir); }
    void write(const std::string& name, const std::string& bytes) {
        std::ofstream(dir / name, std::ios::binary) << bytes;
    }
    AudioSource* source(const char* clipName) {
        auto* s = rt.scene().createObject("Speaker")->addComponent<AudioSource>();
        s->clip = rt.audio().clip(clipName);
        return s;
    }
    void seconds(float s) {
        for (int i = 0; i < static_cast<int>(s * 10 + 0.5f); ++i) rt.frame(0.1f);
    }
};

TEST_F(AudioSourceTest, ClipsAreFoundByNameInAnyFormatAndCached) {
    eng::AudioClip* beep = rt.audio().clip("beep");
    ASSERT_NE(beep, nullptr);
    EXPECT_NEAR(beep->length, 0.5f, 1e-4f);
    EXPECT_EQ(rt.audio().clip("beep"), beep);
    ASSERT_NE(rt.audio().clip("song"), nullptr);
    EXPECT_FLOAT_EQ(rt.audio().clip("song")->length, 1.0f);
    EXPECT_NE(rt.audio().clip("tag"), nullptr);
    EXPECT_EQ(rt.audio().clip("missing"), nullptr);
}

TEST_F(AudioSourceTest, FilesThatAreNotSoundGiveNoClip) {
    EXPECT_EQ(rt.audio().loadFile((dir / "notes.txt").string()), nullptr);
    EXPECT_EQ(rt.audio().loadFile((dir / "nothing.ogg").string()), nullptr);
    write("broken.wav", std::string("RIFF\x10\0\0\0WAVEjunk", 16));
    EXPECT_EQ(rt.audio().loadFile((dir / "broken.wav").string()), nullptr);
    write("streamed.wav", wav(0.25f, 8000, 0xFFFFFFFFLL));  // size left open: the file tells
    eng::AudioClip* c = rt.audio().loadFile((dir / "streamed.wav").string());
    ASSERT_NE(c, nullptr);
    EXPECT_NEAR(c->length, 0.25f, 1e-4f);
}

TEST_F(AudioSourceTest, PlaysForTheClipsLengthOrLoops) {
    AudioSource* s = source("beep");
    s->play();
    EXPECT_TRUE(s->isPlaying());
    seconds(0.4f);
    EXPECT_TRUE(s->isPlaying());
    seconds(0.2f);
    EXPECT_FALSE(s->isPlaying());

    s->loop = true;
    s->play();
    seconds(2.0f);
    EXPECT_TRUE(s->isPlaying());
    s->stop();
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, DisablingStopsAndPlayOnAwakeStartsAgain) {
    nlohmann::json scene = {
        {"objects",
         {{{"name", "Main Camera"},
           {"components", {{{"type", "AudioSource"}, {"clip", "beep"}, {"loop", true}, {"playOnAwake", true}}}}}}}};
    eng::SceneLoader(rt.resources()).loadScene(rt.scene(), scene);
    auto* s = rt.scene().find("Main Camera")->getComponent<AudioSource>();
    EXPECT_TRUE(s->isPlaying());
    s->setEnabled(false);
    EXPECT_FALSE(s->isPlaying());
    s->play();  // a disabled source stays silent
    EXPECT_FALSE(s->isPlaying());
    s->setEnabled(true);
    EXPECT_TRUE(s->isPlaying());
}

TEST_F(AudioSourceTest, ACopyDoesNotShareTheOriginalsVoice) {
    AudioSource* s = source("beep");
    s->loop = true;
    s->play();
    eng::GameObject* copy = rt.resources().instantiate(*s->gameObject(), nullptr);
    auto* c = copy->getComponent<AudioSource>();
    EXPECT_EQ(c->clip, s->clip);
    EXPECT_FALSE(c->isPlaying());
    c->stop();
    rt.scene().destroy(copy);
    rt.frame(0.1f);
    EXPECT_TRUE(s->isPlaying());
}

TEST_F(AudioSourceTest, VolumeAndMuteReachThePlayingVoice) {
    std::vector<float> volumes;
    rt.audio().setBackend(std::make_unique<RecordingBackend>(&volumes));
    AudioSource* s = source("beep");
    ASSERT_NE(s->clip, nullptr);
    s->loop = true;
    s->volume = 0.35f;
    s->play();
    rt.frame(0.1f);
    s->mute = true;
    rt.frame(0.1f);
    s->mute = false;
    s->volume = 2.0f;  // clamped
    rt.frame(0.1f);
    rt.frame(0.1f);
    EXPECT_EQ(volumes, (std::vector<float>{0.35f, 0.0f, 1.0f}));

    int before = rt.audio().oneShotsPlayed;
    s->playOneShot(s->clip, 0.5f);
    s->mute = true;
    s->playOneShot(s->clip);  // muted: not even asked for
    EXPECT_EQ(rt.audio().oneShotsPlayed, before + 1);
    EXPECT_EQ(volumes.back(), 1.0f);  // 2.0 x 0.5, clamped
}

}  // namespace
