// Opening the statistics over a full bus with an hour of play in its chart:
// what the button's press costs the main thread up to the first frame with the
// popup (its values written and its sixty bars laid out), as the calendar's
// bench counts it. The counters give the drawing of that frame at 1280x720 on
// the software renderer, with the statistics and closed.
// Set LP_STATS_BENCH_PNG to a path to keep the frame with the statistics.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "DrawBench.h"
#include "engine/GameObject.h"
#include "engine/Numeric.h"
#include "engine/PrefStore.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/sdl/SceneRenderer.h"
#include "game/persistence/StoreKeys.h"
#include "game/ui/PlayRecord.h"
#include "game/ui/UIManager.h"

namespace {

void BM_StatsOpenToFirstFrame720p(benchmark::State& state) {
    bench::FullBusDrawing bus("statsbench");
    if (!bus.start(state)) return;
    auto& rt = bus.runtime();
    std::vector<long long> minutes;
    for (long long m = 0; m < 59; ++m) minutes.push_back(1000 + 37 * m);
    rt.prefs().setString(game::keys::kStatsGoldPerMinute, eng::num::formatRecord(minutes));
    auto* record = rt.scene().find("Managers")->getComponent<game::PlayRecord>();
    record->loadFromStore();
    auto* ui = rt.scene().find("UI")->getComponent<game::UIManager>();
    eng::sdl::OffscreenTarget target(bus.width(), bus.height());
    auto renderer = std::make_unique<eng::sdl::SceneRenderer>(target.renderer(), rt.resources());
    bench::measurePopupOpen(
        state, rt, *renderer, *ui->UIPopupStats, [ui] { ui->showPopupStats(); }, "drawWithStatsMs");
    if (const char* png = std::getenv("LP_STATS_BENCH_PNG")) {
        for (int i = 0; i < 40; ++i) rt.frame(bench::FullBusDrawing::kStep);  // the bounce has settled
        renderer->render(rt);
        renderer->saveScreenshot(png);
    }
}
BENCHMARK(BM_StatsOpenToFirstFrame720p)->UseManualTime()->Iterations(200)->Unit(benchmark::kMillisecond);

}  // namespace
