// Opening the wheel of fortune over a full bus: what the press costs the main
// thread up to the first frame with the wheel (the popup shown, then the game
// frame in which it starts, lays out and runs its first step), as the upgrade
// panel's bench counts it. The counters give the drawing of that frame at
// 1280x720 on the software renderer, with the wheel and with it closed. Set
// LP_WHEEL_BENCH_PNG to a path to keep the frame with the wheel.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "DrawBench.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/sdl/SceneRenderer.h"
#include "game/rewards/WheelOfFortuneManager.h"
#include "game/ui/UIManager.h"

namespace {

void BM_WheelOpenToFirstFrame720p(benchmark::State& state) {
    bench::FullBusDrawing bus("wheelbench");
    if (!bus.start(state)) return;
    auto& rt = bus.runtime();
    auto* ui = rt.scene().find("UI")->getComponent<game::UIManager>();
    auto* wheel = ui->UIWheelOfFortune->getComponent<game::WheelOfFortuneManager>();
    eng::sdl::OffscreenTarget target(bus.width(), bus.height());
    auto renderer = std::make_unique<eng::sdl::SceneRenderer>(target.renderer(), rt.resources());
    bench::measurePopupOpen(
        state, rt, *renderer, *ui->UIWheelOfFortune, [wheel] { wheel->open(); }, "drawWithWheelMs");
    if (const char* png = std::getenv("LP_WHEEL_BENCH_PNG")) {
        for (int i = 0; i < 40; ++i) rt.frame(bench::FullBusDrawing::kStep);  // the bounce has settled
        renderer->render(rt);
        renderer->saveScreenshot(png);
    }
}
// Each iteration also draws two frames: a fixed count keeps the run short.
BENCHMARK(BM_WheelOpenToFirstFrame720p)->UseManualTime()->Iterations(200)->Unit(benchmark::kMillisecond);

}  // namespace
