// Stepping 10,000 running tweens: time per frame and per tween, and proof that a
// frame in the steady state allocates nothing (global operator new is counted).
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "engine/Clock.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/Tween.h"

#ifdef LP_HAVE_TWEENY
#include <cstdint>  // tweeny's headers miss it with g++ 12
#include <tweeny/tweeny.h>
#endif

// --- allocation counter (counts only while a benchmark asks it to)

namespace {

std::atomic<bool> gCounting{false};
std::atomic<long long> gAllocations{0};

void* countedAlloc(std::size_t n, std::size_t align = 0) {
    if (gCounting.load(std::memory_order_relaxed)) gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (n == 0) n = 1;
    void* p = align ? std::aligned_alloc(align, (n + align - 1) / align * align) : std::malloc(n);
    if (!p) throw std::bad_alloc();
    return p;
}

}  // namespace

void* operator new(std::size_t n) { return countedAlloc(n); }
void* operator new[](std::size_t n) { return countedAlloc(n); }
void* operator new(std::size_t n, std::align_val_t a) { return countedAlloc(n, std::size_t(a)); }
void* operator new[](std::size_t n, std::align_val_t a) { return countedAlloc(n, std::size_t(a)); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

namespace {

using eng::Ease;
using eng::GameObject;
using eng::Vec3;

constexpr int kTweens = 10000;
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kFrameMs = 16;

struct Rig {
    eng::Clock clock = eng::Clock::simulated(0);
    eng::Runtime rt{clock, nullptr, 1};
    std::vector<GameObject*> objs;

    explicit Rig(int n, bool nested = false) {
        GameObject* parent = nullptr;
        if (nested) {
            parent = rt.scene().createObject("Parent");
            parent->setLocalPosition({3, 1, 0});
            parent->setLocalScale({2, 2, 2});
        }
        objs.reserve(std::size_t(n));
        for (int i = 0; i < n; ++i) objs.push_back(rt.scene().createObject("T" + std::to_string(i), parent));
    }
};

float legSeconds(int i) { return 0.5f + 0.005f * float(i % 100); }

// Half scale pulses, half moves, all endless ping-pongs so none ends mid-run.
void startMixed(Rig& rig) {
    auto& tw = rig.rt.tweens();
    for (int i = 0; i < kTweens; ++i) {
        GameObject* o = rig.objs[std::size_t(i)];
        if (i % 2) tw.scale(o, {1.2f, 1.2f, 1.2f}, legSeconds(i)).ease(Ease::OutSine).pingPong(-1);
        else tw.move(o, {float(i % 100), 1, 0}, legSeconds(i)).ease(Ease::InOutQuad).pingPong(-1);
    }
}

void startScales(Rig& rig) {
    auto& tw = rig.rt.tweens();
    for (int i = 0; i < kTweens; ++i)
        tw.scale(rig.objs[std::size_t(i)], {1.2f, 1.2f, 1.2f}, legSeconds(i)).ease(Ease::OutSine).pingPong(-1);
}

template <class StepFn>
void runFrames(benchmark::State& state, StepFn&& stepFrame, int warmFrames = 3) {
    for (int i = 0; i < warmFrames; ++i) stepFrame();  // start values taken, pool settled
    const long long before = gAllocations.load();
    gCounting = true;
    for (auto _ : state) {
        stepFrame();
        benchmark::ClobberMemory();
    }
    gCounting = false;
    const double allocations = double(gAllocations.load() - before);
    state.counters["allocs_per_frame"] = benchmark::Counter(allocations, benchmark::Counter::kAvgIterations);
    state.counters["s_per_tween"] =
        benchmark::Counter(kTweens, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["s_per_frame"] =
        benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void requireAllRunning(benchmark::State& state, eng::TweenManager& tw) {
    if (tw.activeCount() != kTweens) state.SkipWithError("tweens ended during the run");
}

void BM_TweenStep10k(benchmark::State& state) {
    Rig rig(kTweens);
    startMixed(rig);
    auto& tw = rig.rt.tweens();
    runFrames(state, [&] { tw.step(kFrame); });
    requireAllRunning(state, tw);
}
BENCHMARK(BM_TweenStep10k)->Unit(benchmark::kMicrosecond);

// Children of a moved, scaled parent: world moves go through the parent's matrix.
void BM_TweenStep10kNested(benchmark::State& state) {
    Rig rig(kTweens, true);
    startMixed(rig);
    auto& tw = rig.rt.tweens();
    runFrames(state, [&] { tw.step(kFrame); });
    requireAllRunning(state, tw);
}
BENCHMARK(BM_TweenStep10kNested)->Unit(benchmark::kMicrosecond);

// The same, with the parent itself moving and turning every frame (one tween
// more, stepped first): each frame the children see a new parent matrix once.
void BM_TweenStep10kNestedMovingParent(benchmark::State& state) {
    Rig rig(kTweens, true);
    auto& tw = rig.rt.tweens();
    GameObject* parent = rig.objs[0]->parent();
    tw.moveLocal(parent, {5, 2, 0}, 0.7f).ease(Ease::InOutSine).pingPong(-1);
    startMixed(rig);
    runFrames(state, [&] {
        parent->setLocalEuler({0, 0, parent->localPosition().x});
        tw.step(kFrame);
    });
    if (tw.activeCount() != kTweens + 1) state.SkipWithError("tweens ended during the run");
}
BENCHMARK(BM_TweenStep10kNestedMovingParent)->Unit(benchmark::kMicrosecond);

void BM_TweenStepScale10k(benchmark::State& state) {
    Rig rig(kTweens);
    startScales(rig);
    auto& tw = rig.rt.tweens();
    runFrames(state, [&] { tw.step(kFrame); });
    requireAllRunning(state, tw);
}
BENCHMARK(BM_TweenStepScale10k)->Unit(benchmark::kMicrosecond);

// Delayed calls that end and schedule their successor: about 330 a frame die and
// are born, so slots cycle through the free list. A small capture fits inside
// std::function, so even the scheduling allocates nothing.
struct Rescheduler {
    eng::TweenManager* tw;
    long long* fired;
    void operator()() const {
        ++*fired;
        tw->delayedCall(0.5f, *this);
    }
};

void BM_TweenDelayedCallChurn10k(benchmark::State& state) {
    Rig rig(0);
    auto& tw = rig.rt.tweens();
    long long fired = 0;
    for (int i = 0; i < kTweens; ++i) tw.delayedCall(0.5f * float(i + 1) / kTweens, Rescheduler{&tw, &fired});
    for (int i = 0; i < 120; ++i) tw.step(kFrame);  // the pool grows once, then settles
    fired = 0;
    runFrames(
        state, [&] { tw.step(kFrame); }, 0);
    requireAllRunning(state, tw);
    state.counters["calls_per_frame"] = benchmark::Counter(double(fired), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_TweenDelayedCallChurn10k)->Unit(benchmark::kMicrosecond);

#ifdef LP_HAVE_TWEENY

using TweenyFloat = tweeny::tween<float>;

std::vector<TweenyFloat> makeTweeny() {
    std::vector<TweenyFloat> v;
    v.reserve(kTweens);
    for (int i = 0; i < kTweens; ++i)
        v.push_back(tweeny::from(1.0f).to(1.2f).during(int(legSeconds(i) * 1000)).via(tweeny::easing::sinusoidalOut));
    return v;
}

// The same endless scale pulses as BM_TweenStepScale10k, written into the same objects.
void stepTweeny(std::vector<TweenyFloat>& tweens, Rig& rig) {
    for (std::size_t i = 0; i < tweens.size(); ++i) {
        TweenyFloat& t = tweens[i];
        const float v = t.step(kFrameMs);
        if (t.progress() >= 1.0f) t.backward();
        else if (t.progress() <= 0.0f) t.forward();
        rig.objs[i]->setLocalScale({v, v, v});
    }
}

template <class StepFn>
double secondsFor(int frames, StepFn&& stepFrame) {
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) {
        stepFrame();
        benchmark::ClobberMemory();
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void BM_TweenTweeny10k(benchmark::State& state) {
    Rig rig(kTweens);
    std::vector<TweenyFloat> tweens = makeTweeny();
    runFrames(state, [&] { stepTweeny(tweens, rig); });

    // Both side by side on the same objects, for the ratio.
    Rig ours(kTweens);
    startScales(ours);
    auto& tw = ours.rt.tweens();
    constexpr int kFrames = 300;
    secondsFor(10, [&] { tw.step(kFrame); });
    const double oursSeconds = secondsFor(kFrames, [&] { tw.step(kFrame); });
    const double tweenySeconds = secondsFor(kFrames, [&] { stepTweeny(tweens, rig); });
    state.counters["tweeny_over_ours"] = tweenySeconds / oursSeconds;
}
BENCHMARK(BM_TweenTweeny10k)->Unit(benchmark::kMicrosecond);

#endif

}  // namespace
