#!/bin/sh
# Start-up cost, measured from outside: a headless run whose script renders
# one frame (a screenshot) and exits, under /usr/bin/time -v. Prints the wall
# time from process start to exit (an upper bound of start to first rendered
# frame) and the peak resident memory of each run, then the best and the worst.
# Targets: under 300 ms and under 100 MB.
#   tools/bench-startup.sh [path/to/lintarparuvel] [runs]
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
game=${1:-${LP_BUILD_DIR:-$root/build}/lintarparuvel}
runs=${2:-5}
[ -x /usr/bin/time ] || "$root/tools/install-deps.sh" time
[ -x "$game" ] || { echo "no game binary at $game (build it first)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf 'frames 1\nscreenshot %s/first.png\n' "$work" >"$work/one-frame.lps"
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-dummy} SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
export SDL_RENDER_DRIVER=${SDL_RENDER_DRIVER:-software}

i=0
while [ "$i" -lt "$runs" ]; do
    i=$((i + 1))
    rm -rf "$work/data"
    /usr/bin/time -v "$game" --seed 1 --clock 2026-03-05T10:00:00 --data-dir "$work/data" \
        --script "$work/one-frame.lps" 2>"$work/time.txt" >/dev/null || {
        cat "$work/time.txt" >&2
        exit 1
    }
    wall=$(sed -n 's/.*Elapsed (wall clock) time (h:mm:ss or m:ss): //p' "$work/time.txt")
    rss=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$work/time.txt")
    # m:ss.cc → milliseconds
    ms=$(echo "$wall" | awk -F: '{ s = 0; for (k = 1; k <= NF; k++) s = s * 60 + $k; printf "%d", s * 1000 + 0.5 }')
    echo "run $i: ${ms} ms, peak ${rss} kB"
    echo "$ms $rss" >>"$work/all.txt"
done
sort -n "$work/all.txt" | awk '
    NR == 1 { best = $1 } { worst = $1; if ($2 > peak) peak = $2 }
    END { printf "start-up: best %d ms, worst %d ms; peak memory %.1f MB (targets: 300 ms, 100 MB)\n", best, worst, peak / 1024 }'
