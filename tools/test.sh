#!/bin/sh
# Installs what is missing, checks that the C++ files keep the style of
# .clang-format (tools/check-format.sh --fix rewrites them), builds everything
# (tests and benchmarks) with warnings as errors and runs the tests; then builds
# the tests again with AddressSanitizer and UndefinedBehaviorSanitizer and runs
# them. Exits non-zero
# on any failure. Build folders: $LP_BUILD_DIR (./build) and $LP_ASAN_BUILD_DIR
# (./build-asan).
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${LP_BUILD_DIR:-$root/build}
asan=${LP_ASAN_BUILD_DIR:-$root/build-asan}
jobs=$(nproc)
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software

"$root/tools/install-deps.sh" clang-format

echo "== Format (.clang-format)"
"$root/tools/check-format.sh"

echo "== Build ($build)"
cmake -S "$root" -B "$build" -DLP_WERROR=ON -DLP_SANITIZE=OFF -DLP_BUILD_BENCH=ON
cmake --build "$build" -j"$jobs"
echo "== Tests"
(cd "$build" && ctest --output-on-failure -j"$jobs")

echo "== Build with AddressSanitizer and UndefinedBehaviorSanitizer ($asan)"
# Debug: compiles faster, and the sanitizers see more without the optimiser.
cmake -S "$root" -B "$asan" -DCMAKE_BUILD_TYPE=Debug -DLP_WERROR=ON -DLP_SANITIZE=ON -DLP_BUILD_BENCH=OFF
cmake --build "$asan" -j"$jobs"
echo "== Tests with sanitizers"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:${ASAN_OPTIONS:-}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:${UBSAN_OPTIONS:-}"
export LSAN_OPTIONS="suppressions=$root/tools/lsan.supp:print_suppressions=0:${LSAN_OPTIONS:-}"
(cd "$asan" && ctest --output-on-failure -j"$jobs")
echo "== All tests passed"
