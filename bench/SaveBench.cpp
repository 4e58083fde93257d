// What saving costs the main thread in the real game: one credit of gold (the HUD
// refreshed, gold, stars and the whole save document stored) with a document of
// 100 upgrade records, and the once-a-second save (changed currencies, the clock,
// the flush to disk).
#include <benchmark/benchmark.h>

#include <string>

#include "BenchGame.h"
#include "game/core/DatabaseScript.h"
#include "game/core/GameScene.h"
#include "game/core/MainScript.h"

namespace {

// The running game with its save document padded to 100 upgrade records.
game::MainScript* startWithHundredRecords(bench::BenchGame& game, benchmark::State& state) {
    if (!game.start(false)) {
        state.SkipWithError(game.error().c_str());
        return nullptr;
    }
    auto& rt = game.runtime();
    rt.frame(1.0f / 60.0f);  // start-up runs on the first frame
    game::GameScene* scene = game::GameScene::current();
    if (!scene) {
        state.SkipWithError("no main scene running");
        return nullptr;
    }
    game::MainScript* ms = &scene->hub;
    auto& doc = scene->db.JSONSaveFile;
    for (int i = 0; doc.size() < 100 + 3; ++i) doc["UpgGOManager9" + std::to_string(i) + "_3"] = "1500; 2; 3";
    state.counters["document_bytes"] = static_cast<double>(doc.dump().size());
    return ms;
}

void BM_CreditWithHundredRecords(benchmark::State& state) {
    bench::BenchGame game("savebench-credit");
    game::MainScript* ms = startWithHundredRecords(game, state);
    if (!ms) return;
    for (auto _ : state) ms->addGold(3);
    benchmark::DoNotOptimize(game::GameScene::get().db.gold);
}
BENCHMARK(BM_CreditWithHundredRecords)->Unit(benchmark::kMicrosecond);

// A second of play: gold changed outside a credit (a like token), then the tick's save.
void BM_OncePerSecondSave(benchmark::State& state) {
    bench::BenchGame game("savebench-second");
    game::MainScript* ms = startWithHundredRecords(game, state);
    if (!ms) return;
    game::DatabaseScript* db = &game::GameScene::get().db;
    for (auto _ : state) {
        db->gold += 10;
        db->saveDataGoldIfChanged();
        db->saveDataTime();
    }
}
BENCHMARK(BM_OncePerSecondSave)->Unit(benchmark::kMicrosecond);

}  // namespace
