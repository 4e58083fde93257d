// Opening the login calendar (31 day tokens laid out) over a full bus: what the
// gift button's press costs the main thread up to the first frame with the
// calendar (the popup shown and redrawn, then the game frame in which it lays
// out), as the wheel's bench counts it. The counters give the drawing of that
// frame at 1280x720 on the software renderer, with the calendar and closed.
// Set LP_CALENDAR_BENCH_PNG to a path to keep the frame with the calendar.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>

#include "BenchGame.h"
#include "engine/GameObject.h"
#include "engine/PrefStore.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/sdl/SceneRenderer.h"
#include "engine/sdl/SdlBackend.h"
#include "game/persistence/StoreKeys.h"
#include "game/rewards/DailyGifts.h"
#include "game/ui/UIManager.h"

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

void BM_CalendarOpenToFirstFrame720p(benchmark::State& state) {
    bench::BenchGame game("calendarbench");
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
        // Today's spin taken: the gift button opens the calendar.
        rt.prefs().setString(game::keys::kWheelOfFortune, "1");
        rt.prefs().setString(game::keys::kWheelLastSpin, game::gifts::todayText());
        auto* ui = rt.scene().find("UI")->getComponent<game::UIManager>();
        eng::GameObject* popup = ui->UIPopupDailyReward;

        eng::sdl::OffscreenTarget target(game.config().width, game.config().height);
        auto renderer = std::make_unique<eng::sdl::SceneRenderer>(target.renderer(), rt.resources());
        // Textures and texts made once, as in a running game that has shown the calendar before.
        ui->showUIPopupDailyReward();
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
            ui->showUIPopupDailyReward();
            rt.frame(dt);
            state.SetIterationTime(msSince(t0) / 1000.0);
            t0 = Clock::now();
            renderer->render(rt);
            drawMs += msSince(t0);
            ++n;
        }
        if (n > 0) {
            state.counters["drawWithCalendarMs"] = drawMs / static_cast<double>(n);
            state.counters["drawClosedMs"] = closedMs / static_cast<double>(n);
        }
        if (const char* png = std::getenv("LP_CALENDAR_BENCH_PNG")) {
            for (int i = 0; i < 40; ++i) rt.frame(dt);  // the bounce has settled
            renderer->render(rt);
            renderer->saveScreenshot(png);
        }
    }
    eng::sdl::shutdownSdl();
}
BENCHMARK(BM_CalendarOpenToFirstFrame720p)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
