/*
 * Turns sound files into clips and plays them, either as separate voices or through one shared
 * music stream. AudioSystem owns the back end and the clip caches; an AudioSource asks it for a
 * clip in awake() and then starts a voice or the stream. The silent back end decodes nothing: it
 * reads a length from the file and counts it down in step(). AudioSystem::step() must run
 * regularly, since it moves the back end's time on and passes the end of a song to the music
 * stream's callback. Sources share the music stream and tell by its generation number whether the
 * playing song is still theirs.
 */
#include "engine/audio/Audio.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <utility>

#include <spdlog/spdlog.h>

#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Runtime.h"
#include "engine/SceneData.h"

namespace eng {

namespace fs = std::filesystem;

namespace {

// Little-endian, whatever the host: 44 AC 00 00 gives 0xAC44 = 44100. The top byte is widened
// before its shift because 0x80 and above would not fit a signed int.
std::uint32_t le32(const unsigned char* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t le16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

// Length of an Ogg Vorbis file: the last page's granule position over the sample rate of
// the identification header. nullopt when the file is not laid out so.
std::optional<float> oggVorbisLength(const std::string& path) {
    constexpr std::streamoff kTail = 1 << 16;  // the last page is much smaller than this
    std::ifstream in(path, std::ios::binary);
    unsigned char h[64] = {};
    if (!in.read(reinterpret_cast<char*>(h), sizeof h) || std::memcmp(h, "OggS", 4) != 0) return std::nullopt;
    // First page: 27-byte header, the segment table, then the "\x01vorbis" packet.
    std::size_t packet = 27u + h[26];
    // The segment table has h[26] entries, so with one segment the packet starts at 28. The bound
    // keeps the sample rate, bytes 12 to 15 of the packet, inside h; up to 21 segments fit.
    if (packet + 16 > sizeof h || h[packet] != 1 || std::memcmp(h + packet + 1, "vorbis", 6) != 0) return std::nullopt;
    std::uint32_t rate = le32(h + packet + 12);
    if (rate == 0) return std::nullopt;
    in.seekg(0, std::ios::end);
    std::streamoff size = in.tellg();
    // Only the end of the file is read, so long songs cost no more than short ones; a file below
    // 64 KiB is read whole.
    std::streamoff from = std::max<std::streamoff>(0, size - kTail);
    in.seekg(from);
    std::string tail(static_cast<std::size_t>(size - from), '\0');
    if (!in.read(tail.data(), static_cast<std::streamsize>(tail.size()))) return std::nullopt;
    std::size_t last = tail.rfind("OggS");
    // The granule position fills bytes 6 to 13 of a page header, so 14 bytes must follow the
    // match.
    if (last == std::string::npos || last + 14 > tail.size()) return std::nullopt;
    const auto* b = reinterpret_cast<const unsigned char*>(tail.data()) + last;
    std::uint64_t granule = 0;
    // Stored low byte first, so it is built from the highest byte down.
    for (int i = 7; i >= 0; --i) granule = (granule << 8) | b[6 + i];
    // All bits set means that no packet ends on this page, so it gives no position.
    if (granule == ~std::uint64_t{0}) return std::nullopt;
    // 441000 samples at 44100 Hz give 10 s. The division is done in double because a float cannot
    // hold large sample counts exactly.
    return static_cast<float>(static_cast<double>(granule) / rate);
}

// Length of a FLAC file from its stream information block.
std::optional<float> flacLength(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    unsigned char h[26];
    if (!in.read(reinterpret_cast<char*>(h), sizeof h) || std::memcmp(h, "fLaC", 4) != 0) return std::nullopt;
    const unsigned char* si = h + 8;  // after the block header
    // The rate is 20 bits wide and ends in the middle of a byte: 0A C4 4x gives 0xA000 + 0xC40 + 4
    // = 44100.
    std::uint32_t rate = (si[10] << 12) | (si[11] << 4) | (si[12] >> 4);
    // The sample count has 36 bits: the low half of si[13] on top, then four whole bytes.
    std::uint64_t total = (static_cast<std::uint64_t>(si[13] & 0x0F) << 32) |
                          (static_cast<std::uint64_t>(si[14]) << 24) | (si[15] << 16) | (si[16] << 8) | si[17];
    // A total of 0 is how FLAC marks an unknown length.
    if (rate == 0 || total == 0) return std::nullopt;
    return static_cast<float>(static_cast<double>(total) / rate);
}

// The length the silent back end gives a sound: read from the file where the format
// says it plainly, else 1 s. nullopt when the file is not sound.
std::optional<float> silentLength(const std::string& path) {
    std::string fmt = sniffAudioFormat(path);
    if (fmt.empty()) {
        spdlog::warn("audio: \"{}\" is not a sound file (wav, ogg, mp3, flac)", path);
        return std::nullopt;
    }
    // A WAV without a readable length is refused, while the other formats fall back to 1 s below.
    if (fmt == "wav") {
        auto len = wavLength(path);
        if (!len) spdlog::warn("audio: \"{}\" has a broken WAV header", path);
        return len;
    }
    // MP3 has no reader here and takes the 1 s, as does an Ogg or FLAC file whose header gives no
    // length.
    std::optional<float> len = fmt == "ogg" ? oggVorbisLength(path) : fmt == "flac" ? flacLength(path) : std::nullopt;
    return len.value_or(1.0f);
}

}  // namespace

std::string sniffAudioFormat(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    unsigned char b[12] = {};
    // A file of 4 to 11 bytes is still examined; the bytes it lacks stay zero and match no
    // signature.
    if (!in.read(reinterpret_cast<char*>(b), sizeof b) && in.gcount() < 4) return "";
    // RIFF also wraps other kinds of data, so the form type at byte 8 has to match too.
    if (std::memcmp(b, "RIFF", 4) == 0 && std::memcmp(b + 8, "WAVE", 4) == 0) return "wav";
    if (std::memcmp(b, "OggS", 4) == 0) return "ogg";
    if (std::memcmp(b, "fLaC", 4) == 0) return "flac";
    if (std::memcmp(b, "ID3", 3) == 0) return "mp3";
    // Eleven set bits mark a frame, and the layer bits must not be 00. FF FB passes (FB & 06 =
    // 02); FF F1, as in an AAC stream, does not.
    if (b[0] == 0xFF && (b[1] & 0xE0) == 0xE0 && (b[1] & 0x06) != 0) return "mp3";  // a frame header
    return "";
}

// Walks the chunks until "data" and divides its bytes by the byte rate from "fmt ". Unknown chunks
// are skipped, so extra tags before the sound do no harm.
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
        // Running out of file before a "data" chunk ends the loop here.
        if (!in.read(reinterpret_cast<char*>(c), 8)) return std::nullopt;
        std::uint32_t size = le32(c + 4);
        if (std::memcmp(c, "fmt ", 4) == 0) {
            unsigned char f[16];
            if (size < 16 || !in.read(reinterpret_cast<char*>(f), 16)) return std::nullopt;
            byteRate = le32(f + 8);
            if (le16(f + 2) == 0 || byteRate == 0) return std::nullopt;
            // Skips what an extended format chunk adds, plus the pad byte after an odd size: for
            // size 18 that is 2 bytes.
            in.seekg(size - 16 + (size & 1), std::ios::cur);
        } else if (std::memcmp(c, "data", 4) == 0) {
            // Without an earlier "fmt " chunk there is no rate to divide by.
            if (byteRate == 0) return std::nullopt;
            // Streamed files leave the size open: take what the file holds.
            auto here = static_cast<std::uint64_t>(in.tellg());
            std::uint64_t avail = fileSize > here ? fileSize - here : 0;
            std::uint64_t bytes = std::min<std::uint64_t>(size, avail);
            // At 176400 bytes per second (44100 Hz, stereo, 16 bit), 352800 bytes give 2 s.
            return static_cast<float>(static_cast<double>(bytes) / byteRate);
        } else {
            in.seekg(size + (size & 1), std::ios::cur);
        }
        if (!in) return std::nullopt;
    }
}

// --- silent back end

bool SilentAudioBackend::load(AudioClip& clip) {
    auto len = silentLength(clip.path);
    if (!len) return false;
    clip.length = *len;
    return true;
}

// Nothing is decoded in either case, so a stream needs the same check and length as a clip.
bool SilentAudioBackend::probeStream(AudioClip& clip) { return load(clip); }

bool SilentAudioBackend::playStream(const AudioClip& clip, float volume, bool loop) {
    // An unknown length plays for a second, as a clip does.
    float len = clip.length > 0 ? clip.length : 1.0f;
    stream_ = Voice{len, len, loop};
    // An end of the previous stream not yet collected must not count as the end of this one.
    streamEnded_ = false;
    streamVolume = volume;
    return true;
}

void SilentAudioBackend::stopStream() {
    stream_.reset();
    streamEnded_ = false;
}

// Reads and clears in one go, so each end is reported once.
bool SilentAudioBackend::takeStreamEnded() { return std::exchange(streamEnded_, false); }

VoiceId SilentAudioBackend::play(const AudioClip& clip, float, bool loop) {
    VoiceId id = next_++;
    if (next_ <= 0) next_ = 1;
    voices_[id] = {clip.length, clip.length, loop};
    return id;
}

void SilentAudioBackend::stop(VoiceId voice) { voices_.erase(voice); }

bool SilentAudioBackend::isPlaying(VoiceId voice) const { return voices_.count(voice) != 0; }

// Counts every voice down by dt. A voice that is not looping is erased when its time runs out, and
// that is what makes isPlaying() turn false.
void SilentAudioBackend::step(float dt) {
    for (auto it = voices_.begin(); it != voices_.end();) {
        Voice& v = it->second;
        v.remaining -= dt;
        if (v.remaining > 0) {
            ++it;
        } else if (v.loop) {
            // Adding whole lengths keeps the phase over a long step: length 1 with 0.2 left and dt
            // 2.5 gives -2.3, then 0.7 after three turns. With length 0 the loop would never
            // finish.
            if (v.length > 0)
                while (v.remaining <= 0) v.remaining += v.length;
            ++it;
        } else {
            it = voices_.erase(it);
        }
    }
    if (stream_) {
        stream_->remaining -= dt;
        if (stream_->remaining <= 0) {
            // The repeated adding ends because playStream() never stores a length of 0 or less.
            if (stream_->loop) {
                while (stream_->remaining <= 0) stream_->remaining += stream_->length;
            } else {
                stream_.reset();
                // Stays set until takeStreamEnded() collects it, or until the stream is started or
                // stopped again.
                streamEnded_ = true;
            }
        }
    }
}

// --- music stream

bool MusicStream::play(std::shared_ptr<const AudioClip> clip, float volume, bool loop) {
    // Comes before the checks, so a null clip or a refusal by the back end leaves silence and the
    // former player loses its claim.
    stop();
    if (!clip) return false;
    volume = std::clamp(volume, 0.0f, 1.0f);
    if (!backend_->playStream(*clip, volume, loop)) return false;
    current_ = std::move(clip);
    volume_ = volume;
    loop_ = loop;
    // Stopping counts as well: a first play gets 1, replacing it makes 2 in stop() and 3 here. A
    // successful play therefore does not get 0, which AudioSource uses for "none".
    ++generation_;
    return true;
}

void MusicStream::stop() {
    if (!current_) return;
    backend_->stopStream();
    current_.reset();
    ++generation_;
}

void MusicStream::setVolume(float volume) {
    volume = std::clamp(volume, 0.0f, 1.0f);
    if (current_ && volume != volume_) backend_->setStreamVolume(volume);
    // Kept for backendChanged(); the next play() sets its own volume.
    volume_ = volume;
}

void MusicStream::step() {
    // The end flag is taken first, even with no song current, so that a stale one cannot end a
    // later song.
    if (!backend_->takeStreamEnded() || !current_) return;
    // Cleared before the callback, which then sees isPlaying() false and can call play() freely.
    current_.reset();
    ++generation_;
    // The callback may start the next song, which replaces this one cleanly.
    if (auto onEnded = onEnded_) onEnded();
}

void MusicStream::backendChanged() {
    if (!current_) return;
    // The new back end carries on with the same song from its start.
    auto clip = current_;
    current_.reset();
    // If the new back end refuses the song, current_ stays empty and isPlaying() is false.
    if (backend_->playStream(*clip, volume_, loop_)) current_ = std::move(clip);
    ++generation_;
}

// --- audio system

AudioSystem::AudioSystem() : backend_(std::make_unique<SilentAudioBackend>()), backendRaw_(backend_.get()) {}

// The body runs while the back end still exists, which both stopping the music and unloading the
// clips need. Null entries are remembered misses.
AudioSystem::~AudioSystem() {
    music_.stop();
    for (auto& [key, c] : clips_)
        if (c) backend_->unload(*c);
}

void AudioSystem::step(float dt) {
    // The back end goes first, so an end it notes in this step can reach the callback in the same
    // call.
    backend_->step(dt);
    music_.step();
}

void AudioSystem::setBackend(std::unique_ptr<AudioBackend> backend) {
    if (!backend) backend = std::make_unique<SilentAudioBackend>();
    // Clips stay where they are (sources point at them); only their decoded data moves.
    for (auto& [key, c] : clips_) {
        if (!c) continue;
        // The old back end frees its data before the new one fills the same clip. A clip that then
        // fails to load stays in the map, so pointers to it remain valid.
        backend_->unload(*c);
        c->data = nullptr;
        if (!backend->load(*c)) spdlog::warn("audio: \"{}\" could not be loaded by the new back end", c->path);
    }
    backend_->stopStream();
    backend_ = std::move(backend);
    // music_ refers to this pointer, not to backend_, so it must be set before backendChanged()
    // starts the song again.
    backendRaw_ = backend_.get();
    music_.backendChanged();
}

fs::path AudioSystem::findAsset(const std::string& name) const {
    fs::path dir = Runtime::exists() ? Runtime::get().resources().assetsDir() / "Audio" : fs::path("Audio");
    std::error_code ec;
    // A dot in a name need not be an extension: "step.1" is tried as it is, then as "step.1.ogg"
    // and so on. The first match in list order wins.
    if (fs::path(name).has_extension() && fs::is_regular_file(dir / name, ec)) return dir / name;
    for (const char* ext : {".ogg", ".wav", ".mp3"}) {
        fs::path p = dir / (name + ext);
        if (fs::is_regular_file(p, ec)) return p;
    }
    spdlog::warn("audio: no sound \"{}\" under {}", name, dir.string());
    return {};
}

AudioClip* AudioSystem::clip(const std::string& name) {
    // The prefix keeps asset names apart from the file paths that loadFile() puts in the same map.
    std::string key = "asset:" + name;
    if (auto it = clips_.find(key); it != clips_.end()) return it->second.get();
    fs::path found = findAsset(name);
    std::unique_ptr<AudioClip> c;
    if (!found.empty()) {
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
    // Unlike clip(), failures are not stored here, so a file that appears later can still be
    // loaded.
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

std::shared_ptr<const AudioClip> AudioSystem::streamClip(const std::string& name) {
    if (auto it = streams_.find(name); it != streams_.end()) return it->second;
    fs::path found = findAsset(name);
    std::shared_ptr<const AudioClip> c = found.empty() ? nullptr : openStream(found.string());
    // The cast is sound because openStream() made the object non-const; it swaps the file name for
    // the asset name.
    if (c) std::const_pointer_cast<AudioClip>(c)->name = name;
    streams_[name] = c;  // a miss is remembered too: one log line per name
    return c;
}

std::shared_ptr<const AudioClip> AudioSystem::openStream(const std::string& path, std::string* error) {
    // Gives the reason to callers that asked for it and returns the null result in one step.
    auto fail = [&](const char* why) -> std::shared_ptr<const AudioClip> {
        if (error) *error = why;
        return nullptr;
    };
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) {
        spdlog::warn("audio: no file \"{}\"", path);
        return fail("no such file");
    }
    if (sniffAudioFormat(path).empty()) {
        spdlog::warn("audio: \"{}\" is not a sound file (wav, ogg, mp3, flac)", path);
        return fail("not a sound file");
    }
    auto c = std::make_shared<AudioClip>();
    c->name = fs::path(path).filename().string();
    c->path = path;
    if (!backend_->probeStream(*c)) return fail("cannot be decoded");
    return c;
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
      playOnAwake(o.playOnAwake),
      streamed(o.streamed),
      streamClip_(o.streamClip_) {}

void AudioSource::setStreamClip(std::shared_ptr<const AudioClip> c) {
    // Setting the same clip again lets it play on; another one stops the music, but only if this
    // source started it.
    if (ownsStream() && c != streamClip_) stop();
    streamClip_ = std::move(c);
    clip = nullptr;
}

bool AudioSource::ownsStream() const {
    // A source whose play got 5 loses the stream when another starts: stop() makes 6, the new play
    // 7.
    return streamPlay_ != 0 && Runtime::exists() && Runtime::get().audio().music().generation() == streamPlay_;
}

void AudioSource::play() {
    if (!clip && !streamClip_) return;
    if (!isActiveAndEnabled()) {
        spdlog::debug("audio: \"{}\" cannot play while disabled", gameObject() ? gameObject()->path() : "?");
        return;
    }
    auto& audio = Runtime::get().audio();
    if (streamed) {
        appliedVolume_ = std::clamp(effectiveVolume(), 0.0f, 1.0f);
        // Shares the pointer without owning it: the empty owner never deletes the clip, which has
        // to be kept alive elsewhere, as AudioSystem does for its cached clips.
        if (!streamClip_ && clip) streamClip_ = std::shared_ptr<const AudioClip>(std::shared_ptr<void>(), clip);
        streamPlay_ = audio.music().play(streamClip_, appliedVolume_, loop) ? audio.music().generation() : 0;
        return;
    }
    // Playing again restarts the sound; without this the old voice would go on with nobody holding
    // its id.
    if (voice_) audio.backend().stop(voice_);
    appliedVolume_ = std::clamp(effectiveVolume(), 0.0f, 1.0f);
    voice_ = audio.backend().play(*clip, appliedVolume_, loop);
}

void AudioSource::stop() {
    // Another source's song must not be cut off when this one stops or is disabled.
    if (ownsStream()) Runtime::get().audio().music().stop();
    streamPlay_ = 0;
    if (voice_ && Runtime::exists()) Runtime::get().audio().backend().stop(voice_);
    voice_ = 0;
}

bool AudioSource::isPlaying() const {
    if (streamed) return ownsStream() && Runtime::get().audio().music().isPlaying();
    return voice_ != 0 && Runtime::exists() && Runtime::get().audio().backend().isPlaying(voice_);
}

void AudioSource::playOneShot(const AudioClip* c, float volumeScale) {
    if (mute || !isActiveAndEnabled()) return;
    Runtime::get().audio().playOneShot(c, volume * volumeScale);
}

void AudioSource::awake() {
    // A clip set by code wins over the name from the scene data.
    if (clip || streamClip_ || clipName.empty()) return;
    if (streamed) streamClip_ = Runtime::get().audio().streamClip(clipName);
    else clip = Runtime::get().audio().clip(clipName);
}

void AudioSource::onEnable() {
    // Needs the clip that awake() resolves; without one, nothing starts.
    if (playOnAwake && (clip || streamClip_)) play();
}

void AudioSource::update() {
    float v = std::clamp(effectiveVolume(), 0.0f, 1.0f);
    // The back end is called only on a change. appliedVolume_ starts at -1, outside the clamped
    // range, so it matches no real volume before the first play().
    if (v == appliedVolume_) return;
    if (streamed && ownsStream()) {
        Runtime::get().audio().music().setVolume(v);
        appliedVolume_ = v;
    } else if (voice_) {
        Runtime::get().audio().backend().setVolume(voice_, v);
        appliedVolume_ = v;
    }
}

// Ends the sound rather than pausing it, so enabling the source again starts from the beginning,
// and only with playOnAwake.
void AudioSource::onDisable() { stop(); }

void AudioSource::onDestroy() { stop(); }

// Stores only the clip's name; awake() looks it up later, with streamed deciding which of the two
// caches is asked.
void AudioSource::load(const Json& d, SceneLoader&) {
    read(d, "clip", clipName);
    read(d, "volume", volume);
    read(d, "mute", mute);
    read(d, "loop", loop);
    read(d, "playOnAwake", playOnAwake);
    read(d, "streamed", streamed);
}

}  // namespace eng
