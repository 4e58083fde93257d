// Laying out and rendering one text that was never seen before (a cache miss)
// in a balloon-sized box: an unbroken word of N letters, and N letters of
// ordinary words. The goal: time grows in proportion to N, and a 100,000-letter
// word takes well under a frame's worth of milliseconds, not seconds.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/sdl/TextCache.h"

namespace {

constexpr int kBoxWidth = 360;   // pixels: the balloon's text box at 1280x720
constexpr int kBoxHeight = 110;
constexpr int kPixelSize = 24;

std::string wordsOf(std::size_t letters) {
    static const char* kWords[] = {"mantap", "jiwa", "lagunya", "enak", "banget", "bang", "supir", "keren"};
    std::string s;
    for (std::size_t i = 0; s.size() < letters; ++i) {
        if (!s.empty()) s += ' ';
        s += kWords[i % 8];
    }
    return s;
}

void runLayout(benchmark::State& state, const std::string& base) {
    eng::sdl::TextCache cache(nullptr, false);
    if (!cache.fontsLoaded()) {
        state.SkipWithError("no font");
        return;
    }
    int round = 0;
    for (auto _ : state) {
        // A new text each time: the cache must lay it out again.
        std::string text = base;
        for (int k = 0, v = round++; k < 5 && k < static_cast<int>(text.size()); ++k, v /= 26)
            text[text.size() - 1 - static_cast<std::size_t>(k)] = static_cast<char>('a' + v % 26);
        eng::sdl::TextRequest r;
        r.text = &text;
        r.pixelSize = kPixelSize;
        r.boxWidth = kBoxWidth;
        r.boxHeight = kBoxHeight;
        const eng::sdl::TextTexture* t = cache.get(r);
        benchmark::DoNotOptimize(t);
        cache.endFrame();
        if (t) {
            state.counters["texture_h"] = t->height;
            state.counters["px"] = t->pixelSize;
        }
    }
    state.SetComplexityN(state.range(0));
}

void BM_TextLayoutLongWord(benchmark::State& state) {
    runLayout(state, std::string(static_cast<std::size_t>(state.range(0)), 'm'));
}
BENCHMARK(BM_TextLayoutLongWord)->Arg(1000)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_TextLayoutWords(benchmark::State& state) { runLayout(state, wordsOf(static_cast<std::size_t>(state.range(0)))); }
BENCHMARK(BM_TextLayoutWords)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
