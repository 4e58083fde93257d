// One headless frame of the first scene (no drawing), as the script driver
// steps it: frames per second. A tap every 30 frames keeps the jump tweens and
// the counter text busy, as a player would.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include <spdlog/spdlog.h>
#include <unistd.h>

#include "app/GameApp.h"
#include "engine/Clock.h"
#include "engine/Haptics.h"
#include "engine/Input.h"
#include "engine/Runtime.h"
#include "engine/audio/Audio.h"

namespace {

void BM_FirstSceneFrame(benchmark::State& state) {
    spdlog::set_level(spdlog::level::warn);
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("lp-framebench-" + std::to_string(getpid()));
    fs::remove_all(dir);
    app::GameConfig cfg;
    cfg.dataDir = dir;
    cfg.assetsDir = LP_ASSETS_DIR;
    cfg.seed = 7;
    app::GameApp game(cfg, eng::Clock::simulated(*eng::Clock::parseIso("2026-03-05T10:00:00")),
                      [](eng::Runtime& rt) {
                          rt.audio().setBackend(std::make_unique<eng::SilentAudioBackend>());
                          rt.setHaptics(std::make_unique<eng::NullHaptics>());
                      });
    if (!game.start()) {
        state.SkipWithError(game.lastError().c_str());
        return;
    }
    auto& rt = game.runtime();
    const float dt = 1.0f / 60.0f;
    for (int i = 0; i < 10; ++i) rt.frame(dt);  // past the first frame's starts
    long long n = 0;
    const eng::Vec2 stage{640, 400};
    for (auto _ : state) {
        if (n % 30 == 0) rt.input().beginTouch(0, stage);
        else if (n % 30 == 1) rt.input().endTouch(0, stage);
        rt.frame(dt);
        ++n;
    }
    state.counters["frames_per_s"] = benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsRate);
    game.quit();
    fs::remove_all(dir);
}
BENCHMARK(BM_FirstSceneFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
