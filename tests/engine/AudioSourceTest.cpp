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

// Writes the low byte first, as WAV and Ogg fields need on any host: 8000 is 0x1F40 and becomes 40
// 1F 00 00.
void put32(std::string& s, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}
void put16(std::string& s, std::uint16_t v) {
    s.push_back(static_cast<char>(v & 0xff));
    s.push_back(static_cast<char>(v >> 8));
}

// A mono 16-bit WAV file of the given length; dataSize overrides the header's count.
std::string wav(float seconds, std::uint32_t rate = 8000, long long dataSize = -1) {
    // The cast cuts to whole samples before doubling, so the byte count is always even: 0.5 s at
    // 8000 Hz is 4000 samples and 8000 bytes.
    std::uint32_t bytes = static_cast<std::uint32_t>(seconds * rate) * 2;
    std::string s = "RIFF";
    put32(s, 36 + bytes);
    s += "WAVEfmt ";
    // The format chunk: PCM, one channel, the sample rate, bytes per second, two bytes per sample
    // frame and 16 bits per sample.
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
    // A negative dataSize means the true count. The parameter is wider than the field, so
    // 0xFFFFFFFF can be passed without being taken for the default.
    put32(s, dataSize < 0 ? bytes : static_cast<std::uint32_t>(dataSize));
    s.append(bytes, '\0');
    return s;
}

// Records what sources ask of the back end, on top of the silent timing.
class RecordingBackend : public eng::SilentAudioBackend {
public:
    // Points to a list owned by the test, because the back end itself is given away as a
    // unique_ptr and the test still has to read what was recorded.
    std::vector<float>* volumes;
    explicit RecordingBackend(std::vector<float>* v) : volumes(v) {}
    // Notes the volume and then lets the silent back end start the voice, so voice ids and playing
    // times stay real.
    eng::VoiceId play(const eng::AudioClip& c, float volume, bool loop) override {
        volumes->push_back(volume);
        return SilentAudioBackend::play(c, volume, loop);
    }
    // Goes into the same list as play(), so the list shows starts and later changes in the order
    // they were asked for.
    void setVolume(eng::VoiceId, float volume) override { volumes->push_back(volume); }
};

// Fixture with a temporary assets folder for each test: one complete WAV, two files that have
// little more than the opening bytes of their format, and one text file.
class AudioSourceTest : public ::testing::Test {
protected:
    fs::path dir;
    eng::Clock clock = eng::Clock::simulated(0);
    eng::Runtime rt{clock, nullptr, 1};

    void SetUp() override {
        // The test's name is part of the path, so different tests do not share a folder.
        dir = fs::temp_directory_path() /
              ("lp-audio-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what an interrupted earlier run may have left, since TearDown would not have run
        // then.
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
    // Puts a new source into the scene, which keeps it. The clip is null when no asset has that
    // name, so tests that rely on it should check.
    AudioSource* source(const char* clipName) {
        auto* s = rt.scene().createObject("Speaker")->addComponent<AudioSource>();
        s->clip = rt.audio().clip(clipName);
        return s;
    }
    // Runs 0.1 s frames. Adding 0.5 before the cast rounds to the nearest count, so a product
    // slightly below a whole number does not lose a frame: 0.4 gives 4 frames.
    void seconds(float s) {
        for (int i = 0; i < static_cast<int>(s * 10 + 0.5f); ++i) rt.frame(0.1f);
    }
};

TEST_F(AudioSourceTest, ClipsAreFoundByNameInAnyFormatAndCached) {
    eng::AudioClip* beep = rt.audio().clip("beep");
    ASSERT_NE(beep, nullptr);
    EXPECT_NEAR(beep->length, 0.5f, 1e-4f);
    // The same pointer comes back, so the file is not loaded into a second clip.
    EXPECT_EQ(rt.audio().clip("beep"), beep);
    ASSERT_NE(rt.audio().clip("song"), nullptr);
    // song.ogg has no header from which a length could be read; such a clip counts as 1 s long.
    EXPECT_FLOAT_EQ(rt.audio().clip("song")->length, 1.0f);
    EXPECT_NE(rt.audio().clip("tag"), nullptr);
    EXPECT_EQ(rt.audio().clip("missing"), nullptr);
}

TEST_F(AudioSourceTest, FilesThatAreNotSoundGiveNoClip) {
    EXPECT_EQ(rt.audio().loadFile((dir / "notes.txt").string()), nullptr);
    EXPECT_EQ(rt.audio().loadFile((dir / "nothing.ogg").string()), nullptr);
    // The explicit length of 16 is needed because the literal contains zero bytes, at which a
    // plain C string would end. What follows the WAVE mark is neither a format nor a data chunk.
    write("broken.wav", std::string("RIFF\x10\0\0\0WAVEjunk", 16));
    EXPECT_EQ(rt.audio().loadFile((dir / "broken.wav").string()), nullptr);
    // The header claims 0xFFFFFFFF bytes but 4000 are there. The length has to come from those:
    // 2000 samples at 8000 Hz is 0.25 s.
    write("streamed.wav", wav(0.25f, 8000, 0xFFFFFFFFLL));  // size left open: the file tells
    eng::AudioClip* c = rt.audio().loadFile((dir / "streamed.wav").string());
    ASSERT_NE(c, nullptr);
    EXPECT_NEAR(c->length, 0.25f, 1e-4f);
}

TEST_F(AudioSourceTest, PlaysForTheClipsLengthOrLoops) {
    AudioSource* s = source("beep");
    s->play();
    EXPECT_TRUE(s->isPlaying());
    // The clip lasts 0.5 s, so it is still heard at 0.4 s and over at 0.6 s.
    seconds(0.4f);
    EXPECT_TRUE(s->isPlaying());
    seconds(0.2f);
    EXPECT_FALSE(s->isPlaying());

    s->loop = true;
    s->play();
    // Four times the clip's length, so a voice that did not loop would have ended long before.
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
    // No frame has run yet: playOnAwake starts the sound while the scene loads.
    EXPECT_TRUE(s->isPlaying());
    s->setEnabled(false);
    EXPECT_FALSE(s->isPlaying());
    s->play();  // a disabled source stays silent
    EXPECT_FALSE(s->isPlaying());
    // Enabling counts as waking again, so playOnAwake starts the source without a call to play().
    s->setEnabled(true);
    EXPECT_TRUE(s->isPlaying());
}

TEST_F(AudioSourceTest, ACopyDoesNotShareTheOriginalsVoice) {
    AudioSource* s = source("beep");
    s->loop = true;
    s->play();
    // The copy takes over settings such as the clip but not the running voice, so it starts out
    // silent.
    eng::GameObject* copy = rt.resources().instantiate(*s->gameObject(), nullptr);
    auto* c = copy->getComponent<AudioSource>();
    EXPECT_EQ(c->clip, s->clip);
    EXPECT_FALSE(c->isPlaying());
    // Neither stopping the copy nor destroying it may reach the voice of the original.
    c->stop();
    rt.scene().destroy(copy);
    rt.frame(0.1f);
    EXPECT_TRUE(s->isPlaying());
}

TEST_F(AudioSourceTest, VolumeAndMuteReachThePlayingVoice) {
    std::vector<float> volumes;
    // Swapped in before play(), so that the voice starts on the recording back end and its first
    // volume is noted.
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
    // 0.35 comes from play(), 0 from muting and 1 from the clamped 2.0. The first and the last
    // frame add nothing, so a volume is sent on only when it has changed.
    EXPECT_EQ(volumes, (std::vector<float>{0.35f, 0.0f, 1.0f}));

    int before = rt.audio().oneShotsPlayed;
    s->playOneShot(s->clip, 0.5f);
    s->mute = true;
    s->playOneShot(s->clip);  // muted: not even asked for
    // Compared with the count taken before, and up by one for two calls: the muted one is not
    // counted.
    EXPECT_EQ(rt.audio().oneShotsPlayed, before + 1);
    EXPECT_EQ(volumes.back(), 1.0f);  // 2.0 x 0.5, clamped
}

// An Ogg Vorbis file as far as its length goes: the identification header of the first
// page and a last page whose granule position counts the samples.
std::string oggOfSamples(std::uint64_t samples, std::uint32_t rate) {
    // The page starts with its mark and 22 header bytes left at zero; the segment count, the
    // segment size and the identification packet follow.
    std::string page = "OggS";
    page += std::string(22, '\0');
    page.push_back('\x01');  // one segment
    page.push_back('\x1e');
    page += "\x01vorbis";
    page += std::string(4, '\0');  // version
    page.push_back('\x02');        // channels
    put32(page, rate);
    page += std::string(13, '\0');
    std::string last = "OggS";
    last += std::string(2, '\0');
    // The granule position is 64 bits wide, low byte first, and sits right after the mark and two
    // header bytes. Divided by the rate it gives the length: 132300 / 44100 is 3 s.
    for (int i = 0; i < 8; ++i) last.push_back(static_cast<char>((samples >> (8 * i)) & 0xff));
    last += std::string(20, '\0');
    // The filler keeps the two pages apart, so the sample count does not directly follow the first
    // header.
    return page + std::string(100, '\x05') + last;
}

TEST_F(AudioSourceTest, AStreamEndsOnceOnTheMainThreadAndKeepsItsClip) {
    std::string error;
    auto song = rt.audio().openStream((dir / "Audio/beep.wav").string(), &error);
    ASSERT_NE(song, nullptr) << error;
    EXPECT_EQ(song->name, "beep.wav");
    // Watches the clip's lifetime without extending it, which a second shared_ptr would do.
    std::weak_ptr<const eng::AudioClip> watch = song;
    int ended = 0;
    eng::MusicStream& music = rt.audio().music();
    music.setOnEnded([&] { ++ended; });
    ASSERT_TRUE(music.play(song, 0.35f, false));
    song.reset();  // the loader lets go: the stream still holds it
    EXPECT_FALSE(watch.expired());
    // The song lasts 0.5 s: no end is reported at 0.4 s and exactly one by 0.6 s.
    seconds(0.4f);
    EXPECT_TRUE(music.isPlaying());
    EXPECT_EQ(ended, 0);
    seconds(0.2f);
    EXPECT_FALSE(music.isPlaying());
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(watch.expired()) << "the stream lets go of a clip that ended";
    // A further second shows that the end is not reported again on later frames.
    seconds(1.0f);
    EXPECT_EQ(ended, 1);
}

TEST_F(AudioSourceTest, StoppingOrReplacingAStreamIsNoEndAndLoopsNeverEnd) {
    auto song = rt.audio().openStream((dir / "Audio/beep.wav").string());
    ASSERT_NE(song, nullptr);
    int ended = 0;
    eng::MusicStream& music = rt.audio().music();
    // The callback may start the next song at once.
    music.setOnEnded([&] {
        ++ended;
        // The test's own shared_ptr keeps the song alive, so it can be started again although the
        // stream lets go of ended clips. The check on the count limits this to one restart;
        // without it each end would start another song.
        if (ended == 1) music.play(song, 1.0f, false);
    });
    music.play(song, 1.0f, false);
    seconds(0.3f);
    music.stop();
    seconds(1.0f);
    EXPECT_EQ(ended, 0);
    // The second play() comes at 0.3 s. At 0.6 s the first song would have been over, but its
    // replacement has run for only 0.3 s, so the count stays 0 until the next 0.3 s.
    music.play(song, 1.0f, false);
    seconds(0.3f);
    music.play(song, 1.0f, false);  // replaced halfway: not an end
    seconds(0.3f);
    EXPECT_EQ(ended, 0);
    seconds(0.3f);
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(music.isPlaying()) << "the next song started from the callback";
    // Enough for the song started by the callback to end as well; the count is then 2 and nothing
    // is started again.
    seconds(0.6f);
    EXPECT_EQ(ended, 2);
    music.play(song, 1.0f, true);
    // Six times the song's length, without a single end reported.
    seconds(3.0f);
    EXPECT_TRUE(music.isPlaying());
    EXPECT_EQ(ended, 2);
}

TEST_F(AudioSourceTest, StreamsOpenOnlyFromSoundFilesAndKnowOggLengths) {
    std::string error;
    EXPECT_EQ(rt.audio().openStream((dir / "notes.txt").string(), &error), nullptr);
    EXPECT_EQ(error, "not a sound file");
    // The content decides and not the extension: this name promises sound but the bytes are plain
    // text.
    write("x.mp3", "a text file with an audio name");
    EXPECT_EQ(rt.audio().openStream((dir / "x.mp3").string(), &error), nullptr);
    EXPECT_EQ(error, "not a sound file");
    EXPECT_EQ(rt.audio().openStream((dir / "gone.ogg").string(), &error), nullptr);
    EXPECT_EQ(error, "no such file");
    // A null clip is refused with a false result.
    EXPECT_FALSE(rt.audio().music().play(nullptr, 1.0f, false));
    // The space and the # show that the name is taken as a plain path and not read as a URL.
    write("a b#c.ogg", oggOfSamples(44100 * 3, 44100));
    auto ogg = rt.audio().openStream((dir / "a b#c.ogg").string());
    ASSERT_NE(ogg, nullptr);
    EXPECT_NEAR(ogg->length, 3.0f, 1e-3f);
    EXPECT_EQ(rt.audio().streamClip("beep"), rt.audio().streamClip("beep")) << "asset streams are cached";
    EXPECT_EQ(rt.audio().streamClip("missing"), nullptr);
}

TEST_F(AudioSourceTest, StreamedSourcesShareTheOneStream) {
    nlohmann::json scene = {
        {"objects",
         {{{"name", "Main Camera"},
           {"components",
            {{{"type", "AudioSource"}, {"clip", "beep"}, {"loop", true}, {"playOnAwake", true}, {"streamed", true}}}}},
          {{"name", "Player"}, {"components", {{{"type", "AudioSource"}, {"streamed", true}}}}}}}};
    eng::SceneLoader(rt.resources()).loadScene(rt.scene(), scene);
    auto* game = rt.scene().find("Main Camera")->getComponent<AudioSource>();
    auto* player = rt.scene().find("Player")->getComponent<AudioSource>();
    EXPECT_TRUE(game->isPlaying());
    EXPECT_EQ(game->clip, nullptr) << "a streamed clip is never decoded whole";
    // The source started the cached asset stream itself, so the raw pointers are equal.
    EXPECT_EQ(rt.audio().music().current(), rt.audio().streamClip("beep").get());
    game->mute = true;
    rt.frame(0.1f);
    // The cast reaches streamVolume, which is a member of the silent back end; it gives null if
    // another back end is in use, hence the assertion.
    auto* silent = dynamic_cast<eng::SilentAudioBackend*>(&rt.audio().backend());
    ASSERT_NE(silent, nullptr);
    EXPECT_EQ(silent->streamVolume, 0.0f) << "mute reaches the stream";

    player->setStreamClip(rt.audio().openStream((dir / "Audio/beep.wav").string()));
    player->play();
    EXPECT_TRUE(player->isPlaying());
    // There is one stream for all sources, and a source reports playing only while the stream is
    // its own.
    EXPECT_FALSE(game->isPlaying()) << "the player's song took the stream";
    game->stop();  // no longer its stream: stops nothing
    EXPECT_TRUE(player->isPlaying());
    // Destroying the object whose source holds the stream also ends the music, checked here after
    // one more frame.
    rt.scene().destroy(player->gameObject());
    rt.frame(0.1f);
    EXPECT_FALSE(rt.audio().music().isPlaying());
}

}  // namespace
