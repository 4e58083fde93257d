#include "engine/audio/Audio.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>

#include <spdlog/spdlog.h>

#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Runtime.h"
#include "engine/SceneData.h"

namespace eng {

namespace fs = std::filesystem;

namespace {

std::uint32_t le32(const unsigned char* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t le16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

}  // namespace

std::string sniffAudioFormat(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    unsigned char b[12] = {};
    if (!in.read(reinterpret_cast<char*>(b), sizeof b) && in.gcount() < 4) return "";
    if (std::memcmp(b, "RIFF", 4) == 0 && std::memcmp(b + 8, "WAVE", 4) == 0) return "wav";
    if (std::memcmp(b, "OggS", 4) == 0) return "ogg";
    if (std::memcmp(b, "fLaC", 4) == 0) return "flac";
    if (std::memcmp(b, "ID3", 3) == 0) return "mp3";
    if (b[0] == 0xFF && (b[1] & 0xE0) == 0xE0 && (b[1] & 0x06) != 0) return "mp3";  // a frame header
    return "";
}

std::optional<float> wavLength(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    unsigned char h[12];
    if (!in.read(reinterpret_cast<char*>(h), 12)) return std::nullopt;
    if (std::memcmp(h, "RIFF", 4) != 0 || std::memcmp(h + 8, "WAVE", 4) != 0) return std::nullopt;
    std::error_code ec;
    auto fileSize = fs::file_size(path, ec);
    if (ec) return std::nullopt;
    std::uint32_t byteRate = 0;
    for (;;) {
        unsigned char c[8];
        if (!in.read(reinterpret_cast<char*>(c), 8)) return std::nullopt;
        std::uint32_t size = le32(c + 4);
        if (std::memcmp(c, "fmt ", 4) == 0) {
            unsigned char f[16];
            if (size < 16 || !in.read(reinterpret_cast<char*>(f), 16)) return std::nullopt;
            byteRate = le32(f + 8);
            if (le16(f + 2) == 0 || byteRate == 0) return std::nullopt;
            in.seekg(size - 16 + (size & 1), std::ios::cur);
        } else if (std::memcmp(c, "data", 4) == 0) {
            if (byteRate == 0) return std::nullopt;
            // Streamed files leave the size open: take what the file holds.
            auto here = static_cast<std::uint64_t>(in.tellg());
            std::uint64_t avail = fileSize > here ? fileSize - here : 0;
            std::uint64_t bytes = std::min<std::uint64_t>(size, avail);
            return static_cast<float>(static_cast<double>(bytes) / byteRate);
        } else {
            in.seekg(size + (size & 1), std::ios::cur);
        }
        if (!in) return std::nullopt;
    }
}

// --- silent back end

bool SilentAudioBackend::load(AudioClip& clip) {
    std::string fmt = sniffAudioFormat(clip.path);
    if (fmt.empty()) {
        spdlog::warn("audio: \"{}\" is not a sound file (wav, ogg, mp3, flac)", clip.path);
        return false;
    }
    if (fmt == "wav") {
        auto len = wavLength(clip.path);
        if (!len) {
            spdlog::warn("audio: \"{}\" has a broken WAV header", clip.path);
            return false;
        }
        clip.length = *len;
    } else {
        clip.length = 1.0f;  // the silent back end does not decode compressed formats
    }
    return true;
}

VoiceId SilentAudioBackend::play(const AudioClip& clip, float, bool loop) {
    VoiceId id = next_++;
    if (next_ <= 0) next_ = 1;
    voices_[id] = {clip.length, clip.length, loop};
    return id;
}

void SilentAudioBackend::stop(VoiceId voice) { voices_.erase(voice); }

bool SilentAudioBackend::isPlaying(VoiceId voice) const { return voices_.count(voice) != 0; }

void SilentAudioBackend::step(float dt) {
    for (auto it = voices_.begin(); it != voices_.end();) {
        Voice& v = it->second;
        v.remaining -= dt;
        if (v.remaining > 0) {
            ++it;
        } else if (v.loop) {
            if (v.length > 0)
                while (v.remaining <= 0) v.remaining += v.length;
            ++it;
        } else {
            it = voices_.erase(it);
        }
    }
}

// --- audio system

AudioSystem::AudioSystem() : backend_(std::make_unique<SilentAudioBackend>()) {}

AudioSystem::~AudioSystem() {
    for (auto& [key, c] : clips_)
        if (c) backend_->unload(*c);
}

void AudioSystem::setBackend(std::unique_ptr<AudioBackend> backend) {
    if (!backend) backend = std::make_unique<SilentAudioBackend>();
    // Clips stay where they are (sources point at them); only their decoded data moves.
    for (auto& [key, c] : clips_) {
        if (!c) continue;
        backend_->unload(*c);
        c->data = nullptr;
        if (!backend->load(*c)) spdlog::warn("audio: \"{}\" could not be loaded by the new back end", c->path);
    }
    backend_ = std::move(backend);
}

AudioClip* AudioSystem::clip(const std::string& name) {
    std::string key = "asset:" + name;
    if (auto it = clips_.find(key); it != clips_.end()) return it->second.get();
    fs::path dir = Runtime::exists() ? Runtime::get().resources().assetsDir() / "Audio" : fs::path("Audio");
    fs::path found;
    std::error_code ec;
    if (fs::path(name).has_extension() && fs::is_regular_file(dir / name, ec)) found = dir / name;
    for (const char* ext : {".ogg", ".wav", ".mp3"}) {
        if (!found.empty()) break;
        fs::path p = dir / (name + ext);
        if (fs::is_regular_file(p, ec)) found = p;
    }
    std::unique_ptr<AudioClip> c;
    if (found.empty()) {
        spdlog::warn("audio: no sound \"{}\" under {}", name, dir.string());
    } else {
        c = std::make_unique<AudioClip>();
        c->name = name;
        c->path = found.string();
        if (!backend_->load(*c)) c.reset();
    }
    AudioClip* raw = c.get();
    clips_[key] = std::move(c);  // a miss is remembered too: one log line per name
    return raw;
}

AudioClip* AudioSystem::loadFile(const std::string& path) {
    std::string key = "file:" + path;
    if (auto it = clips_.find(key); it != clips_.end() && it->second) return it->second.get();
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) {
        spdlog::warn("audio: no file \"{}\"", path);
        return nullptr;
    }
    auto c = std::make_unique<AudioClip>();
    c->name = path;
    c->path = path;
    if (!backend_->load(*c)) return nullptr;
    AudioClip* raw = c.get();
    clips_[key] = std::move(c);
    return raw;
}

VoiceId AudioSystem::playOneShot(const AudioClip* c, float volume) {
    ++oneShotsPlayed;  // asked for, even when the clip is missing
    if (!c) return 0;
    return backend_->play(*c, std::clamp(volume, 0.0f, 1.0f), false);
}

// --- audio source

AudioSource::AudioSource(const AudioSource& o)
    : ComponentT<AudioSource>(o),
      clip(o.clip),
      clipName(o.clipName),
      volume(o.volume),
      mute(o.mute),
      loop(o.loop),
      playOnAwake(o.playOnAwake) {}

void AudioSource::play() {
    if (!clip) return;
    if (!isActiveAndEnabled()) {
        spdlog::debug("audio: \"{}\" cannot play while disabled", gameObject() ? gameObject()->path() : "?");
        return;
    }
    auto& audio = Runtime::get().audio();
    if (voice_) audio.backend().stop(voice_);
    appliedVolume_ = std::clamp(effectiveVolume(), 0.0f, 1.0f);
    voice_ = audio.backend().play(*clip, appliedVolume_, loop);
}

void AudioSource::stop() {
    if (voice_ && Runtime::exists()) Runtime::get().audio().backend().stop(voice_);
    voice_ = 0;
}

bool AudioSource::isPlaying() const {
    return voice_ != 0 && Runtime::exists() && Runtime::get().audio().backend().isPlaying(voice_);
}

void AudioSource::playOneShot(const AudioClip* c, float volumeScale) {
    if (mute || !isActiveAndEnabled()) return;
    Runtime::get().audio().playOneShot(c, volume * volumeScale);
}

void AudioSource::awake() {
    if (!clip && !clipName.empty()) clip = Runtime::get().audio().clip(clipName);
}

void AudioSource::onEnable() {
    if (playOnAwake && clip) play();
}

void AudioSource::update() {
    if (!voice_) return;
    float v = std::clamp(effectiveVolume(), 0.0f, 1.0f);
    if (v != appliedVolume_) {
        Runtime::get().audio().backend().setVolume(voice_, v);
        appliedVolume_ = v;
    }
}

void AudioSource::onDisable() { stop(); }

void AudioSource::onDestroy() { stop(); }

void AudioSource::load(const Json& d, SceneLoader&) {
    read(d, "clip", clipName);
    read(d, "volume", volume);
    read(d, "mute", mute);
    read(d, "loop", loop);
    read(d, "playOnAwake", playOnAwake);
}

}  // namespace eng
