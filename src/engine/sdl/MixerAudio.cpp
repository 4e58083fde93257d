// Sound through SDL_mixer. Clips are decoded into memory and played on mixer
// channels; the stream (music, the player's songs) is the mixer's one music voice,
// decoded from its file while it plays. The mixer reports finished sounds on its
// audio thread: the callbacks only bump atomic counters, which the main thread reads,
// and every Mix_* call stays on the main thread.
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <unordered_map>

#include <spdlog/spdlog.h>

#include "engine/audio/Audio.h"
#include "engine/sdl/SdlBackend.h"

namespace eng::sdl {

namespace {

constexpr int kChannels = 32;

// How often each channel, and the music, has finished; written on the audio thread.
std::array<std::atomic<std::uint32_t>, kChannels> g_channelDone{};
std::atomic<std::uint32_t> g_musicDone{0};

void SDLCALL onChannelDone(int channel) {
    if (channel >= 0 && channel < kChannels) g_channelDone[channel].fetch_add(1, std::memory_order_release);
}
void SDLCALL onMusicDone() { g_musicDone.fetch_add(1, std::memory_order_release); }

struct Decoded {
    Mix_Chunk* chunk = nullptr;
};

std::atomic<float> g_micLevel{0};

void SDLCALL onMicrophone(void*, Uint8* stream, int len) {
    // Signed 16-bit mono: the level is the RMS, scaled so that speech reads well below 1.
    const auto* s = reinterpret_cast<const Sint16*>(stream);
    int n = len / 2;
    double sum = 0;
    for (int i = 0; i < n; ++i) sum += static_cast<double>(s[i]) * s[i];
    float rms = n > 0 ? static_cast<float>(std::sqrt(sum / n) / 32768.0) : 0.0f;
    g_micLevel.store(std::min(1.0f, rms * 4.0f), std::memory_order_relaxed);
}

class MixerAudioBackend : public AudioBackend {
public:
    ~MixerAudioBackend() override {
        stopMicrophone();
        Mix_HaltChannel(-1);
        stopStream();
        Mix_ChannelFinished(nullptr);
        Mix_HookMusicFinished(nullptr);
        Mix_CloseAudio();
        Mix_Quit();
    }

    bool load(AudioClip& clip) override {
        std::string fmt = sniffAudioFormat(clip.path);
        if (fmt.empty()) {
            spdlog::warn("audio: \"{}\" is not a sound file (wav, ogg, mp3, flac)", clip.path);
            return false;
        }
        auto* d = new Decoded;
        d->chunk = Mix_LoadWAV(clip.path.c_str());
        if (d->chunk) clip.length = chunkSeconds(d->chunk);
        if (!d->chunk) {
            spdlog::warn("audio: cannot decode \"{}\": {}", clip.path, Mix_GetError());
            delete d;
            return false;
        }
        clip.data = d;
        return true;
    }

    void unload(AudioClip& clip) override {
        auto* d = static_cast<Decoded*>(clip.data);
        if (!d) return;
        for (auto it = voices_.begin(); it != voices_.end();) {
            if (it->second.clip == d) {
                haltVoice(it->second);
                it = voices_.erase(it);
            } else {
                ++it;
            }
        }
        if (d->chunk) Mix_FreeChunk(d->chunk);
        delete d;
        clip.data = nullptr;
    }

    VoiceId play(const AudioClip& clip, float volume, bool loop) override {
        auto* d = static_cast<Decoded*>(clip.data);
        if (!d) return 0;
        Voice v;
        v.clip = d;
        int ch = freeChannel();
        if (ch < 0) return 0;  // every channel busy: the sound is dropped
        v.channel = ch;
        v.doneMark = g_channelDone[ch].load(std::memory_order_acquire);
        Mix_Volume(ch, toMix(volume));
        if (Mix_PlayChannel(ch, d->chunk, loop ? -1 : 0) < 0) {
            spdlog::warn("audio: cannot play \"{}\": {}", clip.path, Mix_GetError());
            return 0;
        }
        VoiceId id = next_++;
        if (next_ <= 0) next_ = 1;
        voices_[id] = v;
        return id;
    }

    void stop(VoiceId voice) override {
        auto it = voices_.find(voice);
        if (it == voices_.end()) return;
        haltVoice(it->second);
        voices_.erase(it);
    }

    void setVolume(VoiceId voice, float volume) override {
        auto it = voices_.find(voice);
        if (it == voices_.end() || finished(it->second)) return;
        Mix_Volume(it->second.channel, toMix(volume));
    }

    bool isPlaying(VoiceId voice) const override {
        auto it = voices_.find(voice);
        return it != voices_.end() && !finished(it->second);
    }

    void step(float) override {
        std::erase_if(voices_, [this](const auto& kv) { return finished(kv.second); });
    }

    bool probeStream(AudioClip& clip) override {
        if (sniffAudioFormat(clip.path).empty()) {
            spdlog::warn("audio: \"{}\" is not a sound file (wav, ogg, mp3, flac)", clip.path);
            return false;
        }
        Mix_Music* m = Mix_LoadMUS(clip.path.c_str());
        if (!m) {
            spdlog::warn("audio: cannot decode \"{}\": {}", clip.path, Mix_GetError());
            return false;
        }
        double len = Mix_MusicDuration(m);
        clip.length = len > 0 ? static_cast<float>(len) : 0.0f;
        Mix_FreeMusic(m);
        return true;
    }

    bool playStream(const AudioClip& clip, float volume, bool loop) override {
        stopStream();
        // Opened afresh for each play: the decoder belongs to the playing voice alone.
        stream_ = Mix_LoadMUS(clip.path.c_str());
        if (!stream_) {
            spdlog::warn("audio: cannot stream \"{}\": {}", clip.path, Mix_GetError());
            return false;
        }
        Mix_VolumeMusic(toMix(volume));
        streamMark_ = g_musicDone.load(std::memory_order_acquire);
        if (Mix_PlayMusic(stream_, loop ? -1 : 0) != 0) {
            spdlog::warn("audio: cannot play \"{}\": {}", clip.path, Mix_GetError());
            Mix_FreeMusic(stream_);
            stream_ = nullptr;
            return false;
        }
        return true;
    }

    void stopStream() override {
        if (!stream_) return;
        Mix_HaltMusic();  // the finished hook runs here too; the stream is gone before anyone looks
        Mix_FreeMusic(stream_);
        stream_ = nullptr;
    }

    void setStreamVolume(float volume) override {
        if (stream_) Mix_VolumeMusic(toMix(volume));
    }

    bool takeStreamEnded() override {
        if (!stream_ || g_musicDone.load(std::memory_order_acquire) == streamMark_) return false;
        Mix_FreeMusic(stream_);
        stream_ = nullptr;
        return true;
    }

    bool startMicrophone() override {
        if (mic_) return true;
        if (SDL_GetNumAudioDevices(1) <= 0) return false;
        SDL_AudioSpec want{}, have{};
        want.freq = 22050;
        want.format = AUDIO_S16SYS;
        want.channels = 1;
        want.samples = 1024;
        want.callback = onMicrophone;
        mic_ = SDL_OpenAudioDevice(nullptr, 1, &want, &have, 0);
        if (mic_ == 0) {
            spdlog::info("audio: no microphone ({})", SDL_GetError());
            return false;
        }
        SDL_PauseAudioDevice(mic_, 0);
        return true;
    }
    void stopMicrophone() override {
        if (mic_) SDL_CloseAudioDevice(mic_);
        mic_ = 0;
        g_micLevel.store(0);
    }
    float microphoneLevel() const override { return mic_ ? g_micLevel.load(std::memory_order_relaxed) : 0.0f; }

private:
    struct Voice {
        Decoded* clip = nullptr;
        int channel = -1;
        std::uint32_t doneMark = 0;  // the finish count when it started
    };

    static int toMix(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

    static float chunkSeconds(const Mix_Chunk* c) {
        int freq = 0, channels = 0;
        Uint16 format = 0;
        if (!Mix_QuerySpec(&freq, &format, &channels) || freq <= 0) return 0;
        int bytesPerFrame = (SDL_AUDIO_BITSIZE(format) / 8) * channels;
        return bytesPerFrame > 0 ? static_cast<float>(c->alen) / (bytesPerFrame * freq) : 0.0f;
    }

    bool finished(const Voice& v) const {
        return g_channelDone[v.channel].load(std::memory_order_acquire) != v.doneMark;
    }

    void haltVoice(const Voice& v) {
        if (!finished(v)) Mix_HaltChannel(v.channel);
    }

    // A channel that is silent and belongs to no live voice.
    int freeChannel() const {
        for (int ch = 0; ch < kChannels; ++ch) {
            if (Mix_Playing(ch)) continue;
            bool owned = std::any_of(voices_.begin(), voices_.end(),
                                     [&](const auto& kv) { return kv.second.channel == ch && !finished(kv.second); });
            if (!owned) return ch;
        }
        return -1;
    }

    std::unordered_map<VoiceId, Voice> voices_;
    VoiceId next_ = 1;
    SDL_AudioDeviceID mic_ = 0;
    Mix_Music* stream_ = nullptr;
    std::uint32_t streamMark_ = 0;  // the music finish count when the stream started
};

}  // namespace

std::unique_ptr<AudioBackend> makeAudioBackend() {
    static bool logged = false;
    auto silent = [](const char* what) -> std::unique_ptr<AudioBackend> {
        if (!logged) {
            logged = true;
            spdlog::warn("audio: {} ({}); the game runs silently", what, SDL_GetError());
        }
        return std::make_unique<SilentAudioBackend>();
    };
    if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return silent("no audio system");
    Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3 | MIX_INIT_FLAC);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        Mix_Quit();
        return silent("the audio device cannot open");
    }
    Mix_AllocateChannels(kChannels);
    Mix_ChannelFinished(onChannelDone);
    Mix_HookMusicFinished(onMusicDone);
    return std::make_unique<MixerAudioBackend>();
}

}  // namespace eng::sdl
