// Opening the login calendar (31 day tokens laid out) over a full bus: what the
// gift button's press costs the main thread up to the first frame with the
// calendar (the popup shown and redrawn, then the game frame in which it lays
// out), as the wheel's bench counts it. The counters give the drawing of that
// frame at 1280x720 on the software renderer, with the calendar and closed.
// Set LP_CALENDAR_BENCH_PNG to a path to keep the frame with the calendar.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "DrawBench.h"
#include "engine/GameObject.h"
#include "engine/PrefStore.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/sdl/SceneRenderer.h"
#include "game/persistence/StoreKeys.h"
#include "game/rewards/DailyGifts.h"
#include "game/ui/UIManager.h"

namespace {

void BM_CalendarOpenToFirstFrame720p(benchmark::State& state) {
    bench::FullBusDrawing bus("calendarbench");
    if (!bus.start(state)) return;
    auto& rt = bus.runtime();
    // Today's spin taken: the gift button opens the calendar.
    rt.prefs().setString(game::keys::kWheelOfFortune, "1");
    rt.prefs().setString(game::keys::kWheelLastSpin, game::gifts::todayText());
    auto* ui = rt.scene().find("UI")->getComponent<game::UIManager>();
    eng::sdl::OffscreenTarget target(bus.width(), bus.height());
    auto renderer = std::make_unique<eng::sdl::SceneRenderer>(target.renderer(), rt.resources());
    bench::measurePopupOpen(
        state, rt, *renderer, *ui->UIPopupDailyReward, [ui] { ui->showUIPopupDailyReward(); }, "drawWithCalendarMs");
    if (const char* png = std::getenv("LP_CALENDAR_BENCH_PNG")) {
        for (int i = 0; i < 40; ++i) rt.frame(bench::FullBusDrawing::kStep);  // the bounce has settled
        renderer->render(rt);
        renderer->saveScreenshot(png);
    }
}
BENCHMARK(BM_CalendarOpenToFirstFrame720p)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
