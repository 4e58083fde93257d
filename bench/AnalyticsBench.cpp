// What logging one analytics event costs the main thread in the running game:
// the sender keeps it in its file at once (an appended line), and once the
// file is full each new event drops the oldest and writes the file again.
#include <benchmark/benchmark.h>

#include "BenchGame.h"
#include "engine/Scene.h"
#include "game/online/AnalyticsSender.h"
#include "game/ui/AnalyticsSwitch.h"
#include "platform/Analytics.h"

namespace {

game::online::AnalyticsSender* startedSender(bench::BenchGame& game, benchmark::State& state) {
    if (!game.start(false)) {
        state.SkipWithError("the game did not start");
        return nullptr;
    }
    auto* s = game.runtime().scene().findObjectOfType<game::online::AnalyticsSender>();
    if (!s) state.SkipWithError("no analytics sender in the scene");
    return s;
}

// Drops what waits: the switch off for one update.
void empty(game::online::AnalyticsSender& s) {
    game::setAnalyticsAllowed(false);
    s.update();
    game::setAnalyticsAllowed(true);
}

void BM_AnalyticsEventKept(benchmark::State& state) {
    bench::BenchGame game("analyticsbench");
    auto* sender = startedSender(game, state);
    if (!sender) return;
    for (auto _ : state) {
        if (sender->waiting() + 1 >= game::online::kAnalyticsKeptEvents) {
            state.PauseTiming();
            empty(*sender);
            state.ResumeTiming();
        }
        platform::logAnalyticsEvent("sukses_beli_baru", "character", 2);
    }
}
BENCHMARK(BM_AnalyticsEventKept)->Unit(benchmark::kMicrosecond);

void BM_AnalyticsEventKeptWhenTheFileIsFull(benchmark::State& state) {
    bench::BenchGame game("analyticsfullbench");
    auto* sender = startedSender(game, state);
    if (!sender) return;
    while (sender->waiting() < game::online::kAnalyticsKeptEvents)
        platform::logAnalyticsEvent("sukses_beli_baru", "character", 2);
    for (auto _ : state) platform::logAnalyticsEvent("sukses_beli_baru", "character", 2);
}
BENCHMARK(BM_AnalyticsEventKeptWhenTheFileIsFull)->Unit(benchmark::kMicrosecond);

}  // namespace
