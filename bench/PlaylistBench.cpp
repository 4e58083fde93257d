// The player's own songs on the real mixer (a dummy device when there is no
// sound card): a five-minute mp3, made with sox when the benchmark starts,
// loaded into the playlist and started from its entry, timed to the first
// sound the mixer puts out, with the growth of resident memory it costs; and
// the main scene's frame step while that song streams, against silence.
#include <benchmark/benchmark.h>

#include <SDL_mixer.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/GameApp.h"
#include "engine/Clock.h"
#include "engine/Haptics.h"
#include "engine/Runtime.h"
#include "engine/audio/Audio.h"
#include "engine/sdl/SdlBackend.h"
#include "game/media/ContentPlaylistScript.h"
#include "game/media/ExternalMusicManager.h"

// Two benchmarks share one generated mp3 and run the game on the SDL audio backend with a
// simulated clock, so game time moves only by frame() while the mixer plays in real time.
// MixerGame owns the game and its data folder, and its ok() must be true before anything else on
// it is used. For the first sound, listen() watches the mixer's output from the audio thread and
// raises g_heard, which the benchmark thread lowers before each load and then polls. The other
// benchmark times plain game frames, with the song playing or not.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// The song: five minutes of a quiet tone, stereo at 44.1 kHz.
constexpr int kSongSeconds = 300;
// Waiting for the first sound gives up after this long.
constexpr auto kFirstSoundTimeout = std::chrono::seconds(5);

// Shared by two threads: the audio callback sets it, the benchmark thread clears and polls it,
// hence the atomic.
std::atomic<bool> g_heard{false};

// Called by SDL_mixer on the audio thread with each finished buffer, so it must stay short. Any
// non-zero byte counts as sound, which relies on an output format whose silence is all zero bytes,
// such as signed 16-bit.
void SDLCALL listen(void*, Uint8* stream, int len) {
    if (g_heard.load(std::memory_order_relaxed)) return;
    for (int i = 0; i < len; ++i)
        if (stream[i] != 0) {
            g_heard.store(true, std::memory_order_release);
            return;
        }
}

// The second number in statm is the resident size in pages: 25600 pages of 4096 bytes give 100 MB.
// An unreadable file gives 0.
double residentMb() {
    std::ifstream in("/proc/self/statm");
    long pages = 0, resident = 0;
    in >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// The mp3, made once per run with sox (argv, no shell); empty when sox cannot make it.
const fs::path& songFile() {
    // The static initialiser runs on the first call only; a failure is remembered too, as an empty
    // path, and not tried again.
    static const fs::path file = [] {
        fs::path f = fs::temp_directory_path() / ("lp-playlistbench-" + std::to_string(getpid()) + ".mp3");
        const std::string secs = std::to_string(kSongSeconds);
        std::vector<std::string> words{"sox",   "-n", "-r",   "44100", "-c",  "2",  f.string(),
                                       "synth", secs, "sine", "440",   "vol", "0.3"};
        // These pointers lead into the strings of words, so words must stay unchanged until the
        // spawn; the list has to end with a null pointer.
        std::vector<char*> argv;
        for (auto& w : words) argv.push_back(w.data());
        argv.push_back(nullptr);
        pid_t pid = 0;
        // Starts as a failure, so a spawn that never happens is not taken for success.
        int status = 1;
        if (posix_spawnp(&pid, "sox", nullptr, nullptr, argv.data(), environ) == 0) waitpid(pid, &status, 0);
        std::error_code ec;
        return status == 0 && fs::file_size(f, ec) > 0 ? f : fs::path();
    }();
    return file;
}

class MixerGame {
public:
    MixerGame() {
        // Keeps a driver chosen by the caller. It has to be set before the game is built, because
        // SDL reads it when audio starts.
        setenv("SDL_AUDIODRIVER", std::getenv("SDL_AUDIODRIVER") ? std::getenv("SDL_AUDIODRIVER") : "dummy", 1);
        dir_ = fs::temp_directory_path() / ("lp-playlistbench-data-" + std::to_string(getpid()));
        fs::remove_all(dir_);
        setenv("XDG_MUSIC_DIR", (dir_ / "Music").c_str(), 1);
        app::GameConfig cfg;
        cfg.dataDir = dir_ / "data";
        cfg.assetsDir = LP_ASSETS_DIR;
        cfg.seed = 7;
        game_ = std::make_unique<app::GameApp>(cfg, eng::Clock::simulated(*eng::Clock::parseIso("2026-03-05T10:00:00")),
                                               [](eng::Runtime& rt) {
                                                   rt.audio().setBackend(eng::sdl::makeAudioBackend());
                                                   rt.setHaptics(std::make_unique<eng::NullHaptics>());
                                               });
        ok_ = game_->start();
        if (ok_) {
            for (int i = 0; i < 60; ++i) frame();
            music_ = game_->runtime().scene().find("Managers")->getComponent<game::ExternalMusicManager>();
            ok_ = music_ != nullptr;
        }
    }
    ~MixerGame() {
        if (ok_) game_->quit();
        game_.reset();
        fs::remove_all(dir_);
    }
    bool ok() const { return ok_; }
    void frame() { game_->runtime().frame(1.0f / 60.0f); }
    game::ExternalMusicManager& music() { return *music_; }
    // Loads the file and presses its entry, as the player does.
    void loadAndPlay(const fs::path& file) {
        // The entry to press is the last live one that is not a default track, which relies on new
        // entries going to the end of the panel. If none is found nothing plays, and the caller
        // notices by the missing sound.
        music_->LoadFile(file.string());
        game::ContentPlaylistScript* last = nullptr;
        for (auto& ch : music_->panelPlaylist->children())
            if (auto* c = ch->getComponent<game::ContentPlaylistScript>(); c && !ch->isDestroyed() && !c->isDefaultOST)
                last = c;
        if (last) last->playMyClip();
    }
    void clear() {
        music_->disableExternalMusic();
        while (!music_->clips.empty()) music_->removeFromPlaylist(0);
        frame();
    }

private:
    fs::path dir_;
    std::unique_ptr<app::GameApp> game_;
    // Not owned: it belongs to the scene of game_ and is null unless ok() is true.
    game::ExternalMusicManager* music_ = nullptr;
    bool ok_ = false;
};

void BM_PlaylistFiveMinuteMp3FirstSound(benchmark::State& state) {
    const fs::path& song = songFile();
    if (song.empty()) {
        state.SkipWithError("sox cannot make an mp3 (the packages sox and libsox-fmt-mp3)");
        return;
    }
    MixerGame game;
    if (!game.ok()) {
        state.SkipWithError("the game did not start");
        return;
    }
    Mix_SetPostMix(listen, nullptr);
    const double before = residentMb();
    double growth = 0;
    for (auto _ : state) {
        // Lowered before the load, after clear() has stopped the previous song, so that an earlier
        // sound does not end this wait.
        g_heard = false;
        const auto t0 = std::chrono::steady_clock::now();
        game.loadAndPlay(song);
        while (!g_heard.load(std::memory_order_acquire) && std::chrono::steady_clock::now() - t0 < kFirstSoundTimeout)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        const auto t1 = std::chrono::steady_clock::now();
        if (!g_heard) {
            state.SkipWithError("no sound within 5 s");
            // Leaves the loop rather than the function, so the hook is still taken off below.
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        // Read after the timed part; the largest growth over the level before the first load is
        // kept.
        growth = std::max(growth, residentMb() - before);
        game.clear();
    }
    Mix_SetPostMix(nullptr, nullptr);
    state.counters["rss_growth_MB"] = growth;
    state.counters["song_MB"] = static_cast<double>(fs::file_size(song)) / (1024.0 * 1024.0);
}
BENCHMARK(BM_PlaylistFiveMinuteMp3FirstSound)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

// Arg 1: the song streams; 0: silence.
void BM_PlaylistFrameWhileStreaming(benchmark::State& state) {
    const bool streaming = state.range(0) != 0;
    const fs::path& song = songFile();
    // The silent run goes ahead even without an mp3.
    if (streaming && song.empty()) {
        state.SkipWithError("sox cannot make an mp3 (the packages sox and libsox-fmt-mp3)");
        return;
    }
    MixerGame game;
    if (!game.ok()) {
        state.SkipWithError("the game did not start");
        return;
    }
    if (streaming) game.loadAndPlay(song);
    game.frame();
    if (streaming && !game.music().source->isPlaying()) {
        state.SkipWithError("the song does not play");
        return;
    }
    for (auto _ : state) game.frame();
    // Read after the last frame: 1 in the streaming run confirms that the song had not ended while
    // frames were timed.
    state.counters["streaming"] = game.music().source->isPlaying() ? 1 : 0;
}
BENCHMARK(BM_PlaylistFrameWhileStreaming)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
