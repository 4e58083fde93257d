// The one main of lp_bench; every other bench file only defines benchmarks.
#include <benchmark/benchmark.h>

BENCHMARK_MAIN();
