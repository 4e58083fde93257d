// One headless frame of the main scene, as the script driver steps it: every
// route item bought (a full audience) and a shake every 0.25 s (a 50 ms jolt
// of the accelerometer, then rest), without drawing and with drawing into the
// off-screen target at 1280x720 (the software renderer of screenshots).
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
#include "engine/PrefStore.h"
#include "engine/Resources.h"
#include "engine/Runtime.h"
#include "engine/audio/Audio.h"
#include "engine/sdl/SdlBackend.h"

namespace {

void runMainScene(benchmark::State& state, bool draw) {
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
    // Every route item of the bus at level 1, then a fresh start on that save.
    auto routes = game.runtime().resources().loadAllTemplates("Prefabs/03UpgradeRoute");
    for (std::size_t i = 0; i < routes.size(); ++i)
        game.runtime().prefs().setString("UpgGOManager3" + std::to_string(i), "100; 1; 1");
    game.runtime().prefs().flush();
    game.kill();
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
    for (int i = 0; i < 120; ++i) rt.frame(dt);  // seated, and the detector settled on gravity
    long long n = 0;
    for (auto _ : state) {
        rt.input().setAcceleration(n % 15 < 3 ? eng::Vec3{2, -1, 0} : eng::Vec3{0, -1, 0});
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

void BM_MainSceneFullAudienceFrame(benchmark::State& state) { runMainScene(state, false); }
void BM_MainSceneFullAudienceFrameDrawn(benchmark::State& state) { runMainScene(state, true); }
BENCHMARK(BM_MainSceneFullAudienceFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MainSceneFullAudienceFrameDrawn)->Unit(benchmark::kMillisecond);

}  // namespace
