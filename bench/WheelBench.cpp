// Opening the wheel of fortune over a full bus: what the press costs the main
// thread up to the first frame with the wheel (the popup shown, then the game
// frame in which it starts, lays out and runs its first step), as the upgrade
// panel's bench counts it. The counters give the drawing of that frame at
// 1280x720 on the software renderer, with the wheel and with it closed. Set
// LP_WHEEL_BENCH_PNG to a path to keep the frame with the wheel.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>

#include "BenchGame.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/sdl/SceneRenderer.h"
#include "engine/sdl/SdlBackend.h"
#include "game/rewards/WheelOfFortuneManager.h"
#include "game/ui/UIManager.h"

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

void BM_WheelOpenToFirstFrame720p(benchmark::State& state) {
    bench::BenchGame game("wheelbench");
    if (!game.start(true)) {
        state.SkipWithError(game.error().c_str());
        return;
    }
    if (!eng::sdl::initSdl(true)) {
        state.SkipWithError("SDL cannot start");
        return;
    }
    {
        auto& rt = game.runtime();
        const float dt = 1.0f / 60.0f;
        for (int i = 0; i < 180; ++i) rt.frame(dt);  // every seat taken
        auto* ui = rt.scene().find("UI")->getComponent<game::UIManager>();
        eng::GameObject* popup = ui->UIWheelOfFortune;
        auto* wheel = popup->getComponent<game::WheelOfFortuneManager>();

        eng::sdl::OffscreenTarget target(game.config().width, game.config().height);
        auto renderer = std::make_unique<eng::sdl::SceneRenderer>(target.renderer(), rt.resources());
        // Textures and texts made once, as in a running game that has shown the wheel before.
        wheel->open();
        rt.frame(dt);
        renderer->render(rt);
        double closedMs = 0, drawMs = 0;
        long long n = 0;
        for (auto _ : state) {
            popup->setActive(false);
            rt.frame(dt);
            Clock::time_point t0 = Clock::now();
            renderer->render(rt);
            closedMs += msSince(t0);

            t0 = Clock::now();
            wheel->open();
            rt.frame(dt);
            state.SetIterationTime(msSince(t0) / 1000.0);
            t0 = Clock::now();
            renderer->render(rt);
            drawMs += msSince(t0);
            ++n;
        }
        if (n > 0) {
            state.counters["drawWithWheelMs"] = drawMs / static_cast<double>(n);
            state.counters["drawClosedMs"] = closedMs / static_cast<double>(n);
        }
        if (const char* png = std::getenv("LP_WHEEL_BENCH_PNG")) {
            for (int i = 0; i < 40; ++i) rt.frame(dt);  // the bounce has settled
            renderer->render(rt);
            renderer->saveScreenshot(png);
        }
    }
    eng::sdl::shutdownSdl();
}
// Each iteration also draws two frames: a fixed count keeps the run short.
BENCHMARK(BM_WheelOpenToFirstFrame720p)->UseManualTime()->Iterations(200)->Unit(benchmark::kMillisecond);

}  // namespace
