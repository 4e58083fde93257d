#!/bin/sh
# Start-up cost, measured from outside: a headless run whose script renders
# one frame (a screenshot) and exits, under /usr/bin/time -v. For each run:
# the time from launch to the first drawn frame (the clock before the launch
# against the time of the game's "First frame drawn" log line), the whole run
# to exit (drawing, the PNG file and quitting included) and the peak resident
# memory; then the best and worst of each. Targets: under 300 ms, 100 MB.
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
    t0=$(date +%s%3N)
    /usr/bin/time -v "$game" --seed 1 --clock 2026-03-05T10:00:00 --data-dir "$work/data" \
        --script "$work/one-frame.lps" 2>"$work/time.txt" >/dev/null || {
        cat "$work/time.txt" >&2
        exit 1
    }
    drawn=$(sed -n 's/^\[\([^]]*\)\] \[info\] First frame drawn$/\1/p' "$work/data/lintarparuvel.log" | head -n 1)
    first=$(( $(date -d "$drawn" +%s%3N) - t0 ))
    wall=$(sed -n 's/.*Elapsed (wall clock) time (h:mm:ss or m:ss): //p' "$work/time.txt")
    rss=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$work/time.txt")
    # m:ss.cc → milliseconds
    ms=$(echo "$wall" | awk -F: '{ s = 0; for (k = 1; k <= NF; k++) s = s * 60 + $k; printf "%d", s * 1000 + 0.5 }')
    echo "run $i: first frame ${first} ms, whole run ${ms} ms, peak ${rss} kB"
    echo "$first $ms $rss" >>"$work/all.txt"
done
awk '
    NR == 1 { fb = fw = $1; wb = ww = $2 }
    { if ($1 < fb) fb = $1; if ($1 > fw) fw = $1; if ($2 < wb) wb = $2; if ($2 > ww) ww = $2; if ($3 > peak) peak = $3 }
    END {
        printf "start-up to the first drawn frame: best %d ms, worst %d ms (target 300 ms)\n", fb, fw
        printf "whole run with the PNG and quitting: best %d ms, worst %d ms\n", wb, ww
        printf "peak memory: %.1f MB (target 100 MB)\n", peak / 1024
    }' "$work/all.txt"
