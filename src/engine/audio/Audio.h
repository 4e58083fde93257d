#pragma once
// Sound: clips loaded from files, audio sources on objects, one-shot sounds and
// the microphone level. A back end plays them: SDL_mixer in the game, a silent
// one (which still keeps time, so "is playing" behaves) without an audio device.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "engine/Component.h"

namespace eng {

struct AudioClip {
    std::string name;      // asset name or file path it was loaded from
    std::string path;      // file on disk
    float length = 0;      // seconds; 0 when unknown
    void* data = nullptr;  // the back end's decoded sound
};

using VoiceId = std::int32_t;  // 0: none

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
    // Microphone input level in [0, 1] while recording; false when there is no microphone.
    virtual bool startMicrophone() { return false; }
    virtual void stopMicrophone() {}
    virtual float microphoneLevel() const { return 0; }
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

private:
    struct Voice {
        float remaining;
        float length;
        bool loop;
    };
    std::unordered_map<VoiceId, Voice> voices_;
    VoiceId next_ = 1;
};

class AudioSystem {
public:
    AudioSystem();
    ~AudioSystem();
    void setBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend& backend() { return *backend_; }

    // A clip under assets/Audio by name ("tap" finds Audio/tap.ogg, .wav or .mp3), cached.
    AudioClip* clip(const std::string& name);
    // A clip from any file (the player's own music). nullptr when the file is not audio.
    AudioClip* loadFile(const std::string& path);

    VoiceId playOneShot(const AudioClip* clip, float volume = 1.0f);
    // Every clip loaded so far (cached by name or path), for back ends that reload.
    std::size_t clipCount() const { return clips_.size(); }
    void step(float dt) { backend_->step(dt); }

    int oneShotsPlayed = 0;  // counted, so tests can see sounds being asked for

private:
    std::unique_ptr<AudioBackend> backend_;
    std::unordered_map<std::string, std::unique_ptr<AudioClip>> clips_;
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

    AudioSource() = default;
    // A copy has the same settings but is silent: it never shares the original's voice.
    AudioSource(const AudioSource& o);

    void play();
    void stop();
    bool isPlaying() const;
    void playOneShot(const AudioClip* c, float volumeScale = 1.0f);

    void awake() override;
    void onEnable() override;  // plays when playOnAwake (an enabled source starts again)
    void update() override;    // follows volume and mute changes
    void onDisable() override;
    void onDestroy() override;
    void load(const nlohmann::json& data, SceneLoader& loader) override;

    float effectiveVolume() const { return mute ? 0.0f : volume; }

private:
    VoiceId voice_ = 0;
    float appliedVolume_ = -1;
};

// Length in seconds of a WAV file's sound from its header; nullopt when the
// bytes are not a readable WAV file.
std::optional<float> wavLength(const std::string& path);
// "wav", "ogg", "mp3", "flac" by the file's first bytes; empty when not audio.
std::string sniffAudioFormat(const std::string& path);

}  // namespace eng
