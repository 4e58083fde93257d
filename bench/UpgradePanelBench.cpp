// What the upgrade panel costs the main thread in the real game: opening it on
// its longest list (the entries rebuilt, then the frame in which they run their
// first frame and the panel is laid out), and one purchase that levels up a
// stage item (payment, the stage's redecoration with its flash, closing the
// panel, the HUD refresh and the store).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "BenchGame.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "game/core/DatabaseScript.h"
#include "game/core/GameScene.h"
#include "game/progression/UIContentUpgrade.h"
#include "game/progression/UpgradeGOManager.h"
#include "game/ui/UIManager.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

game::GameScene* startGame(bench::BenchGame& game, benchmark::State& state) {
    if (!game.start(true)) {
        state.SkipWithError(game.error().c_str());
        return nullptr;
    }
    for (int i = 0; i < 60; ++i) game.runtime().frame(kDt);
    game::GameScene* scene = game::GameScene::current();
    if (!scene) {
        state.SkipWithError("no main scene running");
        return nullptr;
    }
    return scene;
}

void BM_UpgradePanelOpenLongestList(benchmark::State& state) {
    bench::BenchGame game("panelbench-open");
    game::GameScene* scene = startGame(game, state);
    if (!scene) return;
    game::UIManager* ui = &scene->ui;
    game::DatabaseScript* db = &scene->db;
    auto& rt = game.runtime();
    // The longest of the three lists, and the page that holds it.
    const bool charLongest = db->arrayGOUpgChar.size() >= db->arrayGOUpgStage.size() &&
                             db->arrayGOUpgChar.size() >= db->arrayGOUpgRoute.size();
    const bool stageLongest = !charLongest && db->arrayGOUpgStage.size() >= db->arrayGOUpgRoute.size();
    eng::GameObject* list = charLongest    ? ui->panelUICharUpgrade
                            : stageLongest ? ui->panelUIStageUpgrade
                                           : ui->panelUIRouteUpgrade;
    if (!list || !list->parent()) {
        state.SkipWithError("no list page in the scene");
        return;
    }
    eng::GameObject* page = list->parent();
    for (auto _ : state) {
        state.PauseTiming();
        ui->hideUpgradeUI();
        rt.frame(kDt);  // the old entries go at this frame's safe point
        state.ResumeTiming();
        if (charLongest) ui->reloadUpgradeUICharacter();
        else ui->reloadUpgradeUIStage();  // the stage and the route lists
        ui->ShowUpgradeUI(page);
        rt.frame(kDt);  // the entries' first frame and the panel's layout
    }
    state.counters["entries"] = static_cast<double>(list->childCount());
}
BENCHMARK(BM_UpgradePanelOpenLongestList)->Unit(benchmark::kMicrosecond);

void BM_UpgradePanelStageLevelUp(benchmark::State& state) {
    bench::BenchGame game("panelbench-buy");
    game::GameScene* scene = startGame(game, state);
    if (!scene) return;
    game::UIManager* ui = &scene->ui;
    game::DatabaseScript* db = &scene->db;
    auto& rt = game.runtime();
    if (db->arrayGOUpgStage.empty() || !ui->panelUIStageUpgrade || !ui->panelUIStageUpgrade->parent()) {
        state.SkipWithError("no stage items or page");
        return;
    }
    game::UpgradeGOManager* item = db->arrayGOUpgStage.front();
    eng::GameObject* page = ui->panelUIStageUpgrade->parent();
    for (auto _ : state) {
        state.PauseTiming();
        ui->ShowUpgradeUI(page);
        rt.frame(kDt);
        game::UIContentUpgrade* entry = nullptr;
        for (auto& ch : ui->panelUIStageUpgrade->children()) {
            auto* e = ch->isDestroyed() ? nullptr : ch->getComponent<game::UIContentUpgrade>();
            if (e && e->sourceGOScript == item) entry = e;
        }
        item->level = 1, item->sublevel = item->sublevelMax, item->unlockLevelWithStars = false, item->price = 100;
        item->updatePriceForUnlocking();
        db->gold = 1'000'000;
        state.ResumeTiming();
        if (entry) entry->fungsiUpgrade();
        state.PauseTiming();
        if (!entry || !entry->bought()) {
            state.SkipWithError("the level-up did not happen");
            break;
        }
        rt.tweens().cancelObject(ui->gameObject());  // the announcement 3 s later is not this purchase's cost
        state.ResumeTiming();
    }
}
BENCHMARK(BM_UpgradePanelStageLevelUp)->Unit(benchmark::kMicrosecond);

}  // namespace
