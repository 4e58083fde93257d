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

// Sizes the counter array and is also the number of channels requested from the mixer; the two
// must agree, since a channel number indexes the array.
constexpr int kChannels = 32;

// How often each channel, and the music, has finished; written on the audio thread.
std::array<std::atomic<std::uint32_t>, kChannels> g_channelDone{};
std::atomic<std::uint32_t> g_musicDone{0};

// The release here pairs with the acquire loads on the main thread. Counts are only compared for
// equality with an earlier mark, so wrapping round to zero does no harm.
void SDLCALL onChannelDone(int channel) {
    if (channel >= 0 && channel < kChannels) g_channelDone[channel].fetch_add(1, std::memory_order_release);
}
void SDLCALL onMusicDone() { g_musicDone.fetch_add(1, std::memory_order_release); }

// Held through clip.data from load to unload; its address also tells unload which voices play the
// clip.
struct Decoded {
    Mix_Chunk* chunk = nullptr;
};

// A microphone through SDL's capture: float samples, mono, handed to the sink.
class SdlCapture : public CaptureHandle {
public:
    explicit SdlCapture(CaptureSink sink) : sink_(std::move(sink)) {}
    ~SdlCapture() override {
        // Runs before sink_ is destroyed, so a callback still under way has a valid sink. After a
        // failed open the device is 0 and there is nothing to close.
        if (device_) SDL_CloseAudioDevice(device_);  // waits for the callback to return
    }
    // No format changes are allowed (the final 0), so SDL converts whatever the hardware gives to
    // the rate, mono and float asked for. An empty name opens the default device. At 16000 Hz, 512
    // samples make 32 ms per delivery.
    bool open(const std::string& name, int rate) {
        SDL_AudioSpec want{}, have{};
        want.freq = rate;
        want.format = AUDIO_F32SYS;
        want.channels = 1;
        want.samples = 512;
        want.callback = &SdlCapture::deliver;
        want.userdata = this;
        device_ = SDL_OpenAudioDevice(name.empty() ? nullptr : name.c_str(), 1, &want, &have, 0);
        if (device_ == 0) return false;
        // SDL opens devices paused; deliveries begin only from here.
        SDL_PauseAudioDevice(device_, 0);
        return true;
    }

private:
    // Called on SDL's audio thread, so the sink must be fit to run there and must copy what it
    // wants to keep, as the buffer is SDL's. The length is in bytes: 2048 bytes are 512 samples.
    static void SDLCALL deliver(void* self, Uint8* stream, int len) {
        auto* me = static_cast<SdlCapture*>(self);
        me->sink_(reinterpret_cast<const float*>(stream), static_cast<std::size_t>(len) / sizeof(float));
    }
    CaptureSink sink_;
    SDL_AudioDeviceID device_ = 0;
};

class MixerAudioBackend : public AudioBackend {
public:
    // Sounds and the stream are halted and the stream freed while the mixer is still open; the
    // hooks come off before it closes.
    ~MixerAudioBackend() override {
        Mix_HaltChannel(-1);
        stopStream();
        Mix_ChannelFinished(nullptr);
        Mix_HookMusicFinished(nullptr);
        Mix_CloseAudio();
        Mix_Quit();
    }

    // On failure clip.data is left as it was; on success the clip owns the Decoded until unload.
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
        // Voices go first, so that none is left playing from, or pointing at, the memory freed
        // below. Clearing clip.data then makes a second unload harmless.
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

    // Returns 0 when nothing was started; real ids begin at 1.
    VoiceId play(const AudioClip& clip, float volume, bool loop) override {
        auto* d = static_cast<Decoded*>(clip.data);
        if (!d) return 0;
        Voice v;
        v.clip = d;
        int ch = freeChannel();
        if (ch < 0) return 0;  // every channel busy: the sound is dropped
        v.channel = ch;
        // The mark must be read before the sound starts. Read afterwards, it could already include
        // the finish of a very short sound, and the voice would then seem to play on for ever.
        v.doneMark = g_channelDone[ch].load(std::memory_order_acquire);
        // Set before playing so that the first samples do not come out at the channel's previous
        // volume.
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

    // A finished voice is left alone because its channel may by now carry another voice's sound.
    void setVolume(VoiceId voice, float volume) override {
        auto it = voices_.find(voice);
        if (it == voices_.end() || finished(it->second)) return;
        Mix_Volume(it->second.channel, toMix(volume));
    }

    bool isPlaying(VoiceId voice) const override {
        auto it = voices_.find(voice);
        return it != voices_.end() && !finished(it->second);
    }

    // Only drops finished voices so the map does not grow; isPlaying gives the right answer
    // without it.
    void step(float) override {
        std::erase_if(voices_, [this](const auto& kv) { return finished(kv.second); });
    }

    // Opens the file just to prove it decodes and to read its length, leaving the playing stream
    // untouched. The mixer reports an unknown length as negative, which becomes 0.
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

    // The previous stream ends even if the new one then fails to open.
    bool playStream(const AudioClip& clip, float volume, bool loop) override {
        stopStream();
        // Opened afresh for each play: the decoder belongs to the playing voice alone.
        stream_ = Mix_LoadMUS(clip.path.c_str());
        if (!stream_) {
            spdlog::warn("audio: cannot stream \"{}\": {}", clip.path, Mix_GetError());
            return false;
        }
        Mix_VolumeMusic(toMix(volume));
        // Read after stopStream, whose halt also raises the count. If that takes it from 4 to 5,
        // the mark is 5 and only the new stream's own end, at 6, is noticed.
        streamMark_ = g_musicDone.load(std::memory_order_acquire);
        if (Mix_PlayMusic(stream_, loop ? -1 : 0) != 0) {
            spdlog::warn("audio: cannot play \"{}\": {}", clip.path, Mix_GetError());
            Mix_FreeMusic(stream_);
            stream_ = nullptr;
            return false;
        }
        return true;
    }

    // With stream_ null, takeStreamEnded stays false: a stream stopped on purpose is not reported
    // as ended.
    void stopStream() override {
        if (!stream_) return;
        Mix_HaltMusic();  // the finished hook runs here too; the stream is gone before anyone looks
        Mix_FreeMusic(stream_);
        stream_ = nullptr;
    }

    void setStreamVolume(float volume) override {
        if (stream_) Mix_VolumeMusic(toMix(volume));
    }

    // True once per natural end, since it also frees the stream. The freeing waits for this call
    // because the hook runs on the audio thread.
    bool takeStreamEnded() override {
        if (!stream_ || g_musicDone.load(std::memory_order_acquire) == streamMark_) return false;
        Mix_FreeMusic(stream_);
        stream_ = nullptr;
        return true;
    }

    std::vector<std::string> captureDevices() override {
        std::vector<std::string> names;
        // The 1 asks for capture devices. SDL may answer -1 when it cannot list them, and the loop
        // then leaves the list empty.
        int n = SDL_GetNumAudioDevices(1);
        for (int i = 0; i < n; ++i)
            if (const char* name = SDL_GetAudioDeviceName(i, 1)) names.emplace_back(name);
        return names;
    }

    // The caller owns the handle, and destroying it ends the capture. Null means the device did
    // not open.
    std::unique_ptr<CaptureHandle> openCapture(const std::string& device, int rate, CaptureSink sink) override {
        auto capture = std::make_unique<SdlCapture>(std::move(sink));
        if (!capture->open(device, rate)) {
            spdlog::info("audio: the microphone \"{}\" cannot open ({})", device, SDL_GetError());
            return nullptr;
        }
        return capture;
    }

private:
    struct Voice {
        Decoded* clip = nullptr;
        int channel = -1;
        std::uint32_t doneMark = 0;  // the finish count when it started
    };

    // Out of range volumes are clamped; 0.5 gives 64 of the mixer's 128.
    static int toMix(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

    // The chunk was converted to the output format on loading, so the open device's format gives
    // its length. At 44100 Hz, 16 bit stereo, a frame is 4 bytes and 352800 bytes last 2 seconds.
    static float chunkSeconds(const Mix_Chunk* c) {
        int freq = 0, channels = 0;
        Uint16 format = 0;
        if (!Mix_QuerySpec(&freq, &format, &channels) || freq <= 0) return 0;
        int bytesPerFrame = (SDL_AUDIO_BITSIZE(format) / 8) * channels;
        return bytesPerFrame > 0 ? static_cast<float>(c->alen) / (bytesPerFrame * freq) : 0.0f;
    }

    // Tells voices apart on a reused channel: if one started at count 7 and the next at 8, a count
    // of 8 means the first is over and the second still plays.
    bool finished(const Voice& v) const {
        return g_channelDone[v.channel].load(std::memory_order_acquire) != v.doneMark;
    }

    // The check keeps a stale voice from silencing the channel's new user. Only the main thread
    // starts sounds, so the channel cannot change hands between check and halt.
    void haltVoice(const Voice& v) {
        if (!finished(v)) Mix_HaltChannel(v.channel);
    }

    // A channel that is silent and belongs to no live voice.
    int freeChannel() const {
        for (int ch = 0; ch < kChannels; ++ch) {
            if (Mix_Playing(ch)) continue;
            // A silent channel whose finish is not yet counted is passed over: a mark taken now
            // would be overtaken by that late count, and the new voice would look finished at
            // once.
            bool owned = std::any_of(voices_.begin(), voices_.end(),
                                     [&](const auto& kv) { return kv.second.channel == ch && !finished(kv.second); });
            if (!owned) return ch;
        }
        return -1;
    }

    std::unordered_map<VoiceId, Voice> voices_;
    VoiceId next_ = 1;
    Mix_Music* stream_ = nullptr;
    std::uint32_t streamMark_ = 0;  // the music finish count when the stream started
};

}  // namespace

// Does not return null: if audio cannot start, the silent backend takes its place. The warning is
// logged once, however often this is called.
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
    // 1024 frames at 44100 Hz are about 23 ms per buffer.
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        Mix_Quit();
        return silent("the audio device cannot open");
    }
    Mix_AllocateChannels(kChannels);
    // The hooks are in place before the backend exists to play anything, so every finish is
    // counted.
    Mix_ChannelFinished(onChannelDone);
    Mix_HookMusicFinished(onMusicDone);
    return std::make_unique<MixerAudioBackend>();
}

}  // namespace eng::sdl
