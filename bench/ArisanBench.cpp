// The arisan popup with its effects over a full bus: the opened box with its
// glow, coin and star fountains and the "Arisan Jitu" button, drawn at 1280x720
// on the software renderer, against the same frame without the popup. Each
// iteration steps the game once and draws the frame twice, with and without
// the popup, so that both see the same scene; the iteration's time is the
// frame with the popup, the counters give both and their ratio. Set
// LP_ARISAN_BENCH_PNG to a path to keep the frame with the popup.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "DrawBench.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/sdl/SceneRenderer.h"
#include "game/core/MainScript.h"
#include "game/events/ArisanScript.h"
#include "game/ui/UIManager.h"

namespace {

using bench::msSince;
using Clock = bench::SteadyClock;

void BM_ArisanPopupOverFullBus720p(benchmark::State& state) {
    bench::FullBusDrawing bus("arisanbench");
    if (!bus.start(state)) return;
    {
        auto& rt = bus.runtime();
        const float dt = bench::FullBusDrawing::kStep;
        const eng::Vec2 stage{640, 400};
        auto* ui = rt.scene().find("UI")->getComponent<game::UIManager>();
        eng::GameObject* popup = ui->UIPopupArisan;
        auto* arisan = popup->getComponent<game::ArisanScript>();
        arisan->restartGameObject();
        for (int i = 0; i < arisan->shakeCountMax; ++i) arisan->countShake();
        for (int i = 0; i < 30; ++i) rt.frame(dt);  // the fountains are full

        eng::sdl::OffscreenTarget target(bus.width(), bus.height());
        auto renderer = std::make_unique<eng::sdl::SceneRenderer>(target.renderer(), rt.resources());
        renderer->render(rt);  // textures and texts made once, as in a running game
        double withMs = 0, withoutMs = 0;
        long long n = 0;
        for (auto _ : state) {
            if (n % 30 == 0) rt.input().beginTouch(0, stage);
            else if (n % 30 == 1) rt.input().endTouch(0, stage);
            rt.frame(dt);
            Clock::time_point t0 = Clock::now();
            renderer->render(rt);
            const double with = msSince(t0);
            popup->setActive(false);
            t0 = Clock::now();
            renderer->render(rt);
            withoutMs += msSince(t0);
            popup->setActive(true);
            withMs += with;
            state.SetIterationTime(with / 1000.0);
            ++n;
        }
        if (n > 0) {
            state.counters["withPopupMs"] = withMs / static_cast<double>(n);
            state.counters["withoutPopupMs"] = withoutMs / static_cast<double>(n);
            state.counters["ratio"] = withoutMs > 0 ? withMs / withoutMs : 0;
            state.counters["seated"] = static_cast<double>(
                rt.scene().find("GameManager")->getComponent<game::MainScript>()->arrayPenonton.size());
        }
        if (const char* png = std::getenv("LP_ARISAN_BENCH_PNG")) {
            renderer->render(rt);
            renderer->saveScreenshot(png);
        }
    }
}
BENCHMARK(BM_ArisanPopupOverFullBus720p)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
