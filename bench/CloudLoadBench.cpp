// What a cloud load costs the frame it lands in: the downloaded stream read,
// the document checked against every item the game has, and the whole of it
// applied and committed to the store, with the game's own real document.
#include <benchmark/benchmark.h>

#include <string>

#include "BenchGame.h"
#include "game/cloud/DocumentApply.h"
#include "game/cloud/SaveData.h"
#include "game/core/DatabaseScript.h"
#include "game/core/GameScene.h"
#include "game/core/SaveDocumentText.h"

namespace {

// The running game's document as an upload would carry it; empty when the game did not start.
std::string startAndTakeDocument(bench::BenchGame& game, benchmark::State& state) {
    if (!game.start(false)) {
        state.SkipWithError(game.error().c_str());
        return {};
    }
    game.runtime().frame(1.0f / 60.0f);  // start-up runs on the first frame
    if (!game::GameScene::current()) {
        state.SkipWithError("no main scene running");
        return {};
    }
    const std::string text = game::cloud::documentTextForUpload();
    state.counters["document_bytes"] = static_cast<double>(text.size());
    return text;
}

void BM_CloudDocumentCheck(benchmark::State& state) {
    bench::BenchGame game("cloudbench-check");
    const std::string text = startAndTakeDocument(game, state);
    if (text.empty()) return;
    const auto bytes = game::cloud::SaveData::ToBytes({text});
    for (auto _ : state) {
        const auto data = game::cloud::SaveData::FromBytes(bytes);
        auto r = game::cloud::checkDocument(data->playerStringToSave, game::cloud::checkContextOfGame());
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_CloudDocumentCheck)->Unit(benchmark::kMicrosecond);

void BM_CloudLoadApplied(benchmark::State& state) {
    bench::BenchGame game("cloudbench-apply");
    const std::string text = startAndTakeDocument(game, state);
    if (text.empty()) return;
    for (auto _ : state) {
        const auto verdict = game::cloud::loadDocumentText(text);
        if (verdict != game::cloud::Verdict::Accepted) {
            state.SkipWithError("the game's own document was refused");
            return;
        }
        game.runtime().frame(0);  // the audience it seated settles in
    }
}
BENCHMARK(BM_CloudLoadApplied)->Unit(benchmark::kMicrosecond)->Iterations(50);

}  // namespace
