// One headless frame of the first scene, as the script driver steps it:
// frames per second, without drawing and with drawing into the off-screen
// target at 1280x720 (the software renderer of screenshots). A tap every 30
// frames keeps the jump tweens and the counter text busy, as a player would.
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
#include "engine/sdl/SdlBackend.h"

namespace {

void runFirstScene(benchmark::State& state, bool draw) {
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
    std::unique_ptr<eng::sdl::OffscreenTarget> target;
    std::unique_ptr<eng::sdl::SceneRenderer> renderer;
    if (draw) {
        if (!eng::sdl::initSdl(true)) {
            state.SkipWithError("SDL did not start");
            return;
        }
        target = std::make_unique<eng::sdl::OffscreenTarget>(cfg.width, cfg.height);
        renderer = std::make_unique<eng::sdl::SceneRenderer>(target->renderer(), game.runtime().resources());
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
        if (renderer) renderer->render(rt);
        ++n;
    }
    state.counters["frames_per_s"] = benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsRate);
    renderer.reset();
    target.reset();
    game.quit();
    if (draw) eng::sdl::shutdownSdl();
    fs::remove_all(dir);
}

void BM_FirstSceneFrame(benchmark::State& state) { runFirstScene(state, false); }
void BM_FirstSceneFrameDrawn(benchmark::State& state) { runFirstScene(state, true); }
BENCHMARK(BM_FirstSceneFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FirstSceneFrameDrawn)->Unit(benchmark::kMillisecond);

}  // namespace
