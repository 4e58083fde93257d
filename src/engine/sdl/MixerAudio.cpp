// Sound through SDL_mixer. Short clips are decoded into memory and played on
// mixer channels; long ones (music, the player's songs) stream as the mixer's
// one music voice. The mixer reports finished sounds on its audio thread: the
// callbacks only bump atomic counters, which the main thread reads.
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
constexpr std::uintmax_t kStreamAboveBytes = 1u << 20;  // files larger than this stream

// How often each channel, and the music, has finished; written on the audio thread.
std::array<std::atomic<std::uint32_t>, kChannels> g_channelDone{};
std::atomic<std::uint32_t> g_musicDone{0};

void SDLCALL onChannelDone(int channel) {
    if (channel >= 0 && channel < kChannels) g_channelDone[channel].fetch_add(1, std::memory_order_release);
}
void SDLCALL onMusicDone() { g_musicDone.fetch_add(1, std::memory_order_release); }

struct Decoded {
    Mix_Chunk* chunk = nullptr;
    Mix_Music* music = nullptr;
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
        Mix_HaltMusic();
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
        std::error_code ec;
        auto bytes = std::filesystem::file_size(clip.path, ec);
        auto* d = new Decoded;
        if (!ec && bytes > kStreamAboveBytes) {
            d->music = Mix_LoadMUS(clip.path.c_str());
            if (d->music) {
                double len = Mix_MusicDuration(d->music);
                clip.length = len > 0 ? static_cast<float>(len) : 0.0f;
            }
        } else {
            d->chunk = Mix_LoadWAV(clip.path.c_str());
            if (d->chunk) clip.length = chunkSeconds(d->chunk);
        }
        if (!d->chunk && !d->music) {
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
        if (d->music) Mix_FreeMusic(d->music);
        delete d;
        clip.data = nullptr;
    }

    VoiceId play(const AudioClip& clip, float volume, bool loop) override {
        auto* d = static_cast<Decoded*>(clip.data);
        if (!d) return 0;
        Voice v;
        v.clip = d;
        if (d->music) {
            // One music voice: a new song replaces the one playing.
            for (auto it = voices_.begin(); it != voices_.end();)
                it = it->second.music ? (haltVoice(it->second), voices_.erase(it)) : std::next(it);
            v.music = true;
            v.doneMark = g_musicDone.load(std::memory_order_acquire);
            if (Mix_PlayMusic(d->music, loop ? -1 : 0) != 0) {
                spdlog::warn("audio: cannot play \"{}\": {}", clip.path, Mix_GetError());
                return 0;
            }
            Mix_VolumeMusic(toMix(volume));
        } else {
            int ch = freeChannel();
            if (ch < 0) return 0;  // every channel busy: the sound is dropped
            v.channel = ch;
            v.doneMark = g_channelDone[ch].load(std::memory_order_acquire);
            Mix_Volume(ch, toMix(volume));
            if (Mix_PlayChannel(ch, d->chunk, loop ? -1 : 0) < 0) {
                spdlog::warn("audio: cannot play \"{}\": {}", clip.path, Mix_GetError());
                return 0;
            }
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
        if (it->second.music) Mix_VolumeMusic(toMix(volume));
        else Mix_Volume(it->second.channel, toMix(volume));
    }

    bool isPlaying(VoiceId voice) const override {
        auto it = voices_.find(voice);
        return it != voices_.end() && !finished(it->second);
    }

    void step(float) override {
        std::erase_if(voices_, [this](const auto& kv) { return finished(kv.second); });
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
        bool music = false;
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
        if (v.music) return g_musicDone.load(std::memory_order_acquire) != v.doneMark;
        return g_channelDone[v.channel].load(std::memory_order_acquire) != v.doneMark;
    }

    void haltVoice(const Voice& v) {
        if (finished(v)) return;
        if (v.music) Mix_HaltMusic();
        else Mix_HaltChannel(v.channel);
    }

    // A channel that is silent and belongs to no live voice.
    int freeChannel() const {
        for (int ch = 0; ch < kChannels; ++ch) {
            if (Mix_Playing(ch)) continue;
            bool owned = std::any_of(voices_.begin(), voices_.end(), [&](const auto& kv) {
                return !kv.second.music && kv.second.channel == ch && !finished(kv.second);
            });
            if (!owned) return ch;
        }
        return -1;
    }

    std::unordered_map<VoiceId, Voice> voices_;
    VoiceId next_ = 1;
    SDL_AudioDeviceID mic_ = 0;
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
