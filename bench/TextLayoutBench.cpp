// Laying out and rendering one text that was never seen before (a cache miss)
// in a balloon-sized box: an unbroken word of N letters, and N letters of
// ordinary words. The goal: time grows in proportion to N, and a 100,000-letter
// word takes milliseconds, not seconds (the renderer also stops at 4096 pixels
// of lines). BM_TextWrapOnly breaks the whole text into lines, without that
// limit, with the game's font: the layout alone, in proportion to N.
#include <benchmark/benchmark.h>

#include <SDL_ttf.h>

#include <string>
#include <vector>

#include "engine/sdl/TextCache.h"
#include "engine/ui/TextLayout.h"

namespace {

constexpr int kBoxWidth = 360;  // pixels: the balloon's text box at 1280x720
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

void BM_TextLayoutWords(benchmark::State& state) {
    runLayout(state, wordsOf(static_cast<std::size_t>(state.range(0))));
}
BENCHMARK(BM_TextLayoutWords)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_TextWrapOnly(benchmark::State& state) {
    const std::string& path = eng::sdl::TextCache::fontPath(false);
    if (path.empty() || (!TTF_WasInit() && TTF_Init() != 0)) {
        state.SkipWithError("no font");
        return;
    }
    TTF_Font* f = TTF_OpenFont(path.c_str(), kPixelSize);
    if (!f) {
        state.SkipWithError("font does not open");
        return;
    }
    const auto n = static_cast<std::size_t>(state.range(0));
    const std::string text = state.range(1) ? wordsOf(n) : std::string(n, 'm');
    std::string buf;
    const eng::ui::TextMeasure measure = [&](std::string_view s) {
        buf.assign(s);
        int w = 0, h = 0;
        TTF_SizeUTF8(f, buf.c_str(), &w, &h);
        return w;
    };
    std::vector<eng::ui::TextLine> lines;
    for (auto _ : state) {
        eng::ui::layoutText(text, kBoxWidth, measure, lines);
        benchmark::DoNotOptimize(lines.data());
    }
    state.counters["lines"] = static_cast<double>(lines.size());
    TTF_CloseFont(f);
}
// {letters, 0: one word / 1: words}
BENCHMARK(BM_TextWrapOnly)
    ->Args({10000, 0})
    ->Args({100000, 0})
    ->Args({1000000, 0})
    ->Args({10000, 1})
    ->Args({100000, 1})
    ->Args({1000000, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace
