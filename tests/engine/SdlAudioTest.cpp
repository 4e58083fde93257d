// SDL_mixer behind the game's audio interface (the dummy audio driver plays in
// real time, so the clips here are a few hundredths of a second long).
#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <thread>
#include <vector>

#include <stdlib.h>
#include <unistd.h>

#include "engine/Haptics.h"
#include "engine/audio/Audio.h"
#include "engine/sdl/SdlBackend.h"

namespace {

namespace fs = std::filesystem;
using namespace std::string_view_literals;

// Writes short sine tones as WAV files and plays them through the SDL backend, checking clips, the
// music stream and vibration. Clips go through load, play and unload and are followed by voice id,
// while the stream has a single end flag that is cleared by reading it. Both finish in real time,
// so the tests poll with a limit instead of expecting an end at a fixed moment. Audio tests are
// skipped when only the silent backend is available.
void writeWav(const fs::path& p, float seconds) {
    const int rate = 22050;
    // Rounds down: 0.05 s at 22050 Hz is 1102 whole samples.
    int n = static_cast<int>(seconds * rate);
    std::vector<std::int16_t> s(n);
    for (int i = 0; i < n; ++i) s[i] = static_cast<std::int16_t>(8000 * std::sin(i * 0.06));
    // Writes the bytes as they lie in memory. WAV fields are little-endian, so this relies on a
    // little-endian machine.
    auto u32 = [](std::ofstream& o, std::uint32_t v) { o.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [](std::ofstream& o, std::uint16_t v) { o.write(reinterpret_cast<const char*>(&v), 2); };
    std::ofstream o(p, std::ios::binary);
    o.write("RIFF", 4);
    // Counts everything after this field: 36 more header bytes plus two per sample, 2240 for 1102
    // samples.
    u32(o, 36 + n * 2);
    o.write("WAVEfmt ", 8);
    // Size of the format block, followed by its fields: PCM, one channel, sample rate, bytes per
    // second, bytes per frame and bits per sample. They must agree with each other, so a change to
    // 16-bit mono means changing several.
    u32(o, 16);
    u16(o, 1);
    u16(o, 1);
    u32(o, rate);
    u32(o, rate * 2);
    u16(o, 2);
    u16(o, 16);
    o.write("data", 4);
    u32(o, n * 2);
    o.write(reinterpret_cast<const char*>(s.data()), n * 2);
}

class SdlAudioTest : public ::testing::Test {
protected:
    // Never a real sound card in tests; the dummy driver keeps real time.
    static void SetUpTestSuite() { setenv("SDL_AUDIODRIVER", "dummy", 0); }

    // Named by process id, so test programs running side by side do not delete each other's files.
    fs::path dir = fs::temp_directory_path() / ("lp-sdlaudio-" + std::to_string(getpid()));
    std::unique_ptr<eng::AudioBackend> backend;

    void SetUp() override {
        fs::create_directories(dir);
        backend = eng::sdl::makeAudioBackend();
    }
    void TearDown() override {
        // The backend goes first, while the files it may still be streaming from exist.
        backend.reset();
        fs::remove_all(dir);
    }
    // The factory can hand back a silent backend, which has no playback to observe; the cast tells
    // the two apart.
    bool mixer() const { return dynamic_cast<eng::SilentAudioBackend*>(backend.get()) == nullptr; }
};

TEST_F(SdlAudioTest, ClipsLoadPlayStopAndFinish) {
    if (!mixer()) GTEST_SKIP() << "SDL_mixer cannot open even the dummy audio driver";
    eng::AudioClip clip;
    clip.path = (dir / "tap.wav").string();
    writeWav(clip.path, 0.05f);
    ASSERT_TRUE(backend->load(clip));
    EXPECT_NEAR(clip.length, 0.05f, 0.005f);

    // Looped so that the clip cannot run out by itself between play and the check that it is
    // playing.
    eng::VoiceId looped = backend->play(clip, 0.5f, true);
    ASSERT_NE(looped, 0);
    EXPECT_TRUE(backend->isPlaying(looped));
    backend->setVolume(looped, 0.2f);
    backend->stop(looped);
    EXPECT_FALSE(backend->isPlaying(looped));

    eng::VoiceId once = backend->play(clip, 1.0f, false);
    EXPECT_NE(once, looped) << "voice ids are not reused";
    EXPECT_TRUE(backend->isPlaying(once));
    // The end arrives on the audio thread; wait a generous while for it.
    for (int i = 0; i < 200 && backend->isPlaying(once); ++i) {
        // At most 200 waits of 10 ms, about two seconds for a clip of 0.05 s; the loop leaves as
        // soon as the voice ends.
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        backend->step(0.01f);
    }
    EXPECT_FALSE(backend->isPlaying(once));
    backend->unload(clip);
    EXPECT_EQ(clip.data, nullptr);
    EXPECT_EQ(backend->play(clip, 1.0f, false), 0) << "an unloaded clip does not play";
}

TEST_F(SdlAudioTest, FilesThatAreNotSoundFailToLoad) {
    if (!mixer()) GTEST_SKIP() << "SDL_mixer cannot open even the dummy audio driver";
    struct Case {
        const char* name;
        // Keeps its own length because one of the samples contains zero bytes, at which a plain C
        // string would end.
        std::string_view bytes;
    };
    const Case cases[] = {
        {"notes.txt", "just some text"},
        {"broken.wav", "RIFF\x10\0\0\0WAVEfmt junk"sv},  // a WAV header, then nonsense
        {"empty.ogg", ""},
    };
    for (const Case& c : cases) {
        eng::AudioClip clip;
        clip.path = (dir / c.name).string();
        std::ofstream(clip.path, std::ios::binary).write(c.bytes.data(), static_cast<std::streamsize>(c.bytes.size()));
        EXPECT_FALSE(backend->load(clip)) << c.name;
        EXPECT_EQ(clip.data, nullptr) << c.name;
    }
    eng::AudioClip missing;
    missing.path = (dir / "nowhere.wav").string();
    EXPECT_FALSE(backend->load(missing));
}

TEST_F(SdlAudioTest, TheStreamReportsItsOwnEndOnceAndAStopIsNoEnd) {
    if (!mixer()) GTEST_SKIP() << "SDL_mixer cannot open even the dummy audio driver";
    eng::AudioClip song;
    song.path = (dir / "song.wav").string();
    writeWav(song.path, 0.05f);
    ASSERT_TRUE(backend->probeStream(song));
    EXPECT_NEAR(song.length, 0.05f, 0.01f);

    ASSERT_TRUE(backend->playStream(song, 0.5f, false));
    backend->setStreamVolume(0.2f);
    backend->stopStream();
    // Twice the length of the song, so an end reported late would have arrived by now.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(backend->takeStreamEnded()) << "a stop is not an end";

    ASSERT_TRUE(backend->playStream(song, 1.0f, false));
    bool ended = false;
    for (int i = 0; i < 200 && !ended; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // Reading the flag also clears it, so the result has to be kept in ended.
        ended = backend->takeStreamEnded();
    }
    EXPECT_TRUE(ended);
    EXPECT_FALSE(backend->takeStreamEnded()) << "reported once";

    eng::AudioClip text;
    text.path = (dir / "x.mp3").string();
    std::ofstream(text.path) << "not sound at all";
    // The name ends in .mp3 but the content is text, so both probing and playing must refuse it.
    EXPECT_FALSE(backend->probeStream(text));
    EXPECT_FALSE(backend->playStream(text, 1.0f, false));
}

TEST(SdlHapticsTest, WithoutADeviceVibrationIsCountedAndIgnored) {
    ASSERT_TRUE(eng::sdl::initSdl(true));
    auto h = eng::sdl::makeHaptics();
    ASSERT_NE(h, nullptr);
    h->vibrate(50);  // never throws, whatever is plugged in
    if (auto* null = dynamic_cast<eng::NullHaptics*>(h.get())) {
        EXPECT_EQ(null->pulses, 1);
    }
}

}  // namespace
