#!/usr/bin/env bash
# Builds the fuzz targets (fuzz/targets/*.cpp) with clang++-14, libFuzzer,
# AddressSanitizer and UndefinedBehaviorSanitizer, and runs each for SECONDS
# (default 10) from its seed corpus and kept crash inputs. Finds go to
# $build/artifacts/NAME/; the exit status is non-zero when any target failed.
# Environment: LP_FUZZ_BUILD_DIR (./build-fuzz), LP_FUZZ_JOBS (targets run at
# once, default 2), LP_FUZZ_BUILD_JOBS (compile jobs, default nproc),
# LP_FUZZ_TARGETS (names to run, default all), LP_FUZZ_SEED (libFuzzer's seed:
# the same seed replays the same inputs, so a passing run passes again).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-10}
build=${LP_FUZZ_BUILD_DIR:-$root/build-fuzz}
jobs=${LP_FUZZ_JOBS:-2}
build_jobs=${LP_FUZZ_BUILD_JOBS:-$(nproc)}
case $seconds in '' | *[!0-9]*) echo "usage: tools/fuzz.sh [SECONDS]" >&2; exit 2 ;; esac

"$root/tools/install-deps.sh" clang-14 libfuzzer-14-dev

echo "== Fuzz build ($build)"
launcher=""
if command -v ccache >/dev/null 2>&1; then launcher="-DCMAKE_CXX_COMPILER_LAUNCHER=ccache"; fi
# shellcheck disable=SC2086
# -O1 with line tables: the usual trade of libFuzzer builds, quick to compile, stacks with lines.
cmake -S "$root" -B "$build" -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=Fuzz \
    -DCMAKE_CXX_FLAGS_FUZZ="-O1 -gline-tables-only" -DLP_FUZZ=ON -DLP_BUILD_BENCH=OFF $launcher >/dev/null
cmake --build "$build" --target lp_fuzz_all -j"$build_jobs"

targets=${LP_FUZZ_TARGETS:-$(cd "$root/fuzz/targets" && ls ./*.cpp | sed 's|^\./||; s|\.cpp$||')}
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:${ASAN_OPTIONS:-}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:${UBSAN_OPTIONS:-}"
export LSAN_OPTIONS="suppressions=$root/tools/lsan.supp:print_suppressions=0:${LSAN_OPTIONS:-}"

run_one() {
    name=$1
    work="$build/work/$name"
    art="$build/artifacts/$name"
    mkdir -p "$work" "$art"
    dirs="$work $root/fuzz/corpus/$name"
    if [ -d "$root/fuzz/regressions/$name" ]; then dirs="$dirs $root/fuzz/regressions/$name"; fi
    # shellcheck disable=SC2086
    if "$build/fuzz/lp_fuzz_$name" -max_total_time="$seconds" ${LP_FUZZ_SEED:+-seed=$LP_FUZZ_SEED} -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$art/" $dirs >"$build/$name.log" 2>&1; then
        status=ok
    else
        status=FAILED
    fi
    execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$build/$name.log" | tail -1)
    cov=$(sed -n 's/^#[0-9]*.*DONE *cov: \([0-9]*\).*/\1/p' "$build/$name.log" | tail -1)
    printf '%-16s %-6s %12s execs  cov %s\n' "$name" "$status" "${execs:-?}" "${cov:-?}" >"$build/$name.result"
    [ "$status" = ok ]
}

echo "== Fuzzing $seconds s per target, $jobs at once"
rm -f "$build"/*.result
running=0
for t in $targets; do
    run_one "$t" &
    running=$((running + 1))
    if [ "$running" -ge "$jobs" ]; then
        wait -n || true
        running=$((running - 1))
    fi
done
wait || true
cat "$build"/*.result
failed=0
for t in $targets; do
    if ! grep -q " ok " "$build/$t.result" 2>/dev/null; then
        failed=1
        echo "== $t failed: $build/$t.log"
        grep -m1 -A30 -E 'ERROR: |property failed|runtime error' "$build/$t.log" || tail -30 "$build/$t.log"
    fi
done
[ "$failed" -eq 0 ] && echo "== No fuzz target failed"
exit "$failed"
