// One headless frame of the main scene, as the script driver steps it: every
// route item bought (a full audience) and a shake every 0.25 s (a 50 ms jolt
// of the accelerometer, then rest), without drawing and with drawing into the
// off-screen target at 1280x720 (the software renderer of screenshots). The
// drawn run also says where a frame's time went on average: the world's
// geometry, the interface's, the filling.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "BenchGame.h"
#include "engine/Input.h"
#include "engine/Runtime.h"
#include "engine/sdl/SceneRenderer.h"
#include "engine/sdl/SdlBackend.h"

namespace {

void runMainScene(benchmark::State& state, bool draw) {
    bench::BenchGame game(draw ? "framebench-drawn" : "framebench");
    if (!game.start(true)) {
        state.SkipWithError(game.error().c_str());
        return;
    }
    if (draw && !eng::sdl::initSdl(true)) {
        state.SkipWithError("SDL did not start");
        return;
    }
    auto& rt = game.runtime();
    std::unique_ptr<eng::sdl::OffscreenTarget> target;
    std::unique_ptr<eng::sdl::SceneRenderer> renderer;
    if (draw) {
        target = std::make_unique<eng::sdl::OffscreenTarget>(game.config().width, game.config().height);
        renderer = std::make_unique<eng::sdl::SceneRenderer>(target->renderer(), rt.resources());
    }
    const float dt = 1.0f / 60.0f;
    for (int i = 0; i < 120; ++i) rt.frame(dt);  // seated, and the detector settled on gravity
    long long n = 0;
    double world = 0, ui = 0, fill = 0, misses = 0, tris = 0;
    for (auto _ : state) {
        rt.input().setAcceleration(n % 15 < 3 ? eng::Vec3{2, -1, 0} : eng::Vec3{0, -1, 0});
        rt.frame(dt);
        if (renderer) {
            renderer->render(rt);
            auto st = renderer->lastStats();
            world += st.worldMs;
            ui += st.interfaceMs;
            fill += st.fillMs;
            misses += st.textCacheMisses;
            tris += st.triangles;
        }
        ++n;
    }
    state.counters["frames_per_s"] = benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsRate);
    if (renderer) {
        double k = n > 0 ? 1.0 / static_cast<double>(n) : 0.0;
        state.counters["world_ms"] = world * k;
        state.counters["interface_ms"] = ui * k;
        state.counters["fill_ms"] = fill * k;
        state.counters["text_misses"] = misses * k;
        state.counters["triangles"] = tris * k;
        if (const char* png = std::getenv("LP_RENDER_BENCH_PNG"))
            renderer->saveScreenshot(std::string(png) + ".FullAudience.png");
    }
    renderer.reset();
    target.reset();
    if (draw) eng::sdl::shutdownSdl();
}

void BM_MainSceneFullAudienceFrame(benchmark::State& state) { runMainScene(state, false); }
void BM_MainSceneFullAudienceFrameDrawn(benchmark::State& state) { runMainScene(state, true); }
BENCHMARK(BM_MainSceneFullAudienceFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MainSceneFullAudienceFrameDrawn)->Unit(benchmark::kMillisecond);

}  // namespace
