#pragma once
// Sound: clips loaded from files, audio sources on objects, one-shot sounds and
// the microphone level. A back end plays them: SDL_mixer in the game, a silent
// one (which still keeps time, so "is playing" behaves) without an audio device.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Component.h"

namespace eng {

struct AudioClip {
    std::string name;      // asset name or file path it was loaded from
    std::string path;      // file on disk
    float length = 0;      // seconds; 0 when unknown
    void* data = nullptr;  // the back end's decoded sound
};

using VoiceId = std::int32_t;  // 0: none

// Receives recorded samples in -1..1, on whatever thread the device delivers them.
using CaptureSink = std::function<void(const float* samples, std::size_t count)>;

// A running recording; it stops when the handle is destroyed.
class CaptureHandle {
public:
    virtual ~CaptureHandle() = default;
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // Decodes the file of clip.path. False (with a log line) when it is not audio.
    virtual bool load(AudioClip& clip) = 0;
    virtual void unload(AudioClip& clip) = 0;
    virtual VoiceId play(const AudioClip& clip, float volume, bool loop) = 0;
    virtual void stop(VoiceId voice) = 0;
    virtual void setVolume(VoiceId voice, float volume) = 0;
    virtual bool isPlaying(VoiceId voice) const = 0;
    virtual void step(float dt) { (void)dt; }

    // The one streamed voice (music, the player's songs): decoded while it plays, never whole.
    // Checks that clip.path can stream and sets clip.length; false (with a log line) when not.
    virtual bool probeStream(AudioClip& clip) = 0;
    // Starts clip from its beginning, replacing the stream playing; false when it cannot.
    virtual bool playStream(const AudioClip& clip, float volume, bool loop) = 0;
    // Stops the stream; this is not an end by itself.
    virtual void stopStream() = 0;
    // Volume of the playing stream, 0 to 1.
    virtual void setStreamVolume(float volume) = 0;
    // True once after the stream started last ended by itself; main thread only.
    virtual bool takeStreamEnded() = 0;
    // Names of the microphones (capture devices); empty when there are none.
    virtual std::vector<std::string> captureDevices() { return {}; }
    // Starts recording mono samples at rate from the named device; the sink is called on
    // the audio thread. Null (logged) when it cannot open; recording ends with the handle.
    virtual std::unique_ptr<CaptureHandle> openCapture(const std::string& device, int rate, CaptureSink sink) {
        (void)device;
        (void)rate;
        (void)sink;
        return nullptr;
    }
};

// The silent back end: clips "play" for their length (read from WAV headers, 1 s otherwise).
class SilentAudioBackend : public AudioBackend {
public:
    bool load(AudioClip& clip) override;
    void unload(AudioClip&) override {}
    VoiceId play(const AudioClip& clip, float volume, bool loop) override;
    void stop(VoiceId voice) override;
    void setVolume(VoiceId, float) override {}
    bool isPlaying(VoiceId voice) const override;
    void step(float dt) override;
    bool probeStream(AudioClip& clip) override;
    bool playStream(const AudioClip& clip, float volume, bool loop) override;
    void stopStream() override;
    void setStreamVolume(float volume) override { streamVolume = volume; }
    bool takeStreamEnded() override;

    float streamVolume = 0;  // what the stream was last set to, so tests can read it

private:
    struct Voice {
        float remaining;
        float length;
        bool loop;
    };
    std::unordered_map<VoiceId, Voice> voices_;
    VoiceId next_ = 1;
    std::optional<Voice> stream_;
    bool streamEnded_ = false;
};

// The game's one music stream. A clip playing here is held by the stream until it
// ends or is replaced, so whoever loaded it may drop it at any time.
class MusicStream {
public:
    explicit MusicStream(AudioBackend*& backend) : backend_(backend) {}
    // Plays clip from its start, replacing what plays. False (nothing plays) when it cannot.
    bool play(std::shared_ptr<const AudioClip> clip, float volume, bool loop);
    // Stops the music; the end callback is not called.
    void stop();
    // Volume of what plays now, 0 to 1.
    void setVolume(float volume);
    bool isPlaying() const { return current_ != nullptr; }
    // The clip playing, or null.
    const AudioClip* current() const { return current_.get(); }
    // Counts plays: a caller keeps the number of its play to know whether the music is still its own.
    std::uint64_t generation() const { return generation_; }
    // Called on the main thread in the frame after a song ended by itself (looping songs never end).
    void setOnEnded(std::function<void()> onEnded) { onEnded_ = std::move(onEnded); }
    // Picks up an end reported by the back end and calls the end callback.
    void step();
    // The back end was replaced: what played there stopped.
    void backendChanged();

private:
    AudioBackend*& backend_;
    std::shared_ptr<const AudioClip> current_;
    std::uint64_t generation_ = 0;
    float volume_ = 1;
    bool loop_ = false;
    std::function<void()> onEnded_;
};

class AudioSystem {
public:
    AudioSystem();
    ~AudioSystem();
    void setBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend& backend() { return *backend_; }
    MusicStream& music() { return music_; }

    // A clip under assets/Audio by name ("tap" finds Audio/tap.ogg, .wav or .mp3), cached.
    AudioClip* clip(const std::string& name);
    // A clip from any file (the player's own music). nullptr when the file is not audio.
    AudioClip* loadFile(const std::string& path);
    // A clip to stream under assets/Audio by name, as clip() finds it; cached; null when missing.
    std::shared_ptr<const AudioClip> streamClip(const std::string& name);
    // A clip to stream from any file, not cached: the caller owns it. Null (logged) when it
    // does not stream; *error then says why in a few words.
    std::shared_ptr<const AudioClip> openStream(const std::string& path, std::string* error = nullptr);

    VoiceId playOneShot(const AudioClip* clip, float volume = 1.0f);
    // Every clip loaded so far (cached by name or path), for back ends that reload.
    std::size_t clipCount() const { return clips_.size(); }
    void step(float dt);

    int oneShotsPlayed = 0;  // counted, so tests can see sounds being asked for

private:
    std::filesystem::path findAsset(const std::string& name) const;

    std::unique_ptr<AudioBackend> backend_;
    AudioBackend* backendRaw_ = nullptr;
    MusicStream music_{backendRaw_};
    std::unordered_map<std::string, std::unique_ptr<AudioClip>> clips_;
    std::unordered_map<std::string, std::shared_ptr<const AudioClip>> streams_;
};

class AudioSource : public ComponentT<AudioSource> {
public:
    static constexpr const char* kTypeName = "AudioSource";

    AudioClip* clip = nullptr;
    std::string clipName;  // from scene data; resolved on awake
    float volume = 1.0f;
    bool mute = false;
    bool loop = false;
    bool playOnAwake = false;
    // Plays through the music stream (long clips): one such source sounds at a time.
    bool streamed = false;

    AudioSource() = default;
    // A copy has the same settings but is silent: it never shares the original's voice.
    AudioSource(const AudioSource& o);

    void play();
    void stop();
    bool isPlaying() const;
    void playOneShot(const AudioClip* c, float volumeScale = 1.0f);
    // Sets the clip of a streamed source; the source shares it, so it outlives its loader.
    void setStreamClip(std::shared_ptr<const AudioClip> c);
    // Whether there is anything to play.
    bool hasClip() const { return clip != nullptr || streamClip_ != nullptr; }

    void awake() override;
    void onEnable() override;  // plays when playOnAwake (an enabled source starts again)
    void update() override;    // follows volume and mute changes
    void onDisable() override;
    void onDestroy() override;
    void load(const nlohmann::json& data, SceneLoader& loader) override;

    float effectiveVolume() const { return mute ? 0.0f : volume; }

private:
    bool ownsStream() const;

    VoiceId voice_ = 0;
    float appliedVolume_ = -1;
    std::shared_ptr<const AudioClip> streamClip_;
    std::uint64_t streamPlay_ = 0;  // the music stream's play that is ours; 0: none
};

// Length in seconds of a WAV file's sound from its header; nullopt when the
// bytes are not a readable WAV file.
std::optional<float> wavLength(const std::string& path);
// "wav", "ogg", "mp3", "flac" by the file's first bytes; empty when not audio.
std::string sniffAudioFormat(const std::string& path);

}  // namespace eng
