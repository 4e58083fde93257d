#!/bin/sh
# One hour of play, measured from outside: a headless run (rendering off) with
# every route item bought, so the audience is full, and a shake every 0.25 s for
# 3,600 game seconds (14,400 shakes at 60 frames per second), under
# /usr/bin/time -v. Prints wall time, the speed against real time (target: at
# least 500 times) and peak memory, and the gold earned.
#   tools/bench-hour.sh [path/to/lintarparuvel]
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
game=${1:-${LP_BUILD_DIR:-$root/build}/lintarparuvel}
[ -x /usr/bin/time ] || "$root/tools/install-deps.sh" time
[ -x "$game" ] || { echo "no game binary at $game (build it first)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
{
    # Route items of the bus: "UpgGOManager3<item>" = "price; level; sublevel".
    i=0
    for f in "$root"/assets/Prefabs/03UpgradeRoute/*.json; do
        [ -e "$f" ] || break
        echo "store UpgGOManager3$i \"100; 1; 1\""
        i=$((i + 1))
    done
    echo "kill"
    echo "wait 2"
    echo "print seated penumpangMax gold"
    echo "shake 14400"
    echo "print seated gold time"
} >"$work/hour.lps"
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-dummy} SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

/usr/bin/time -v "$game" --seed 1 --clock 2026-03-05T10:00:00 --data-dir "$work/data" \
    --script "$work/hour.lps" 2>"$work/time.txt" >"$work/out.txt" || {
    cat "$work/out.txt" "$work/time.txt" >&2
    exit 1
}
cat "$work/out.txt"
wall=$(sed -n 's/.*Elapsed (wall clock) time (h:mm:ss or m:ss): //p' "$work/time.txt")
rss=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$work/time.txt")
secs=$(echo "$wall" | awk -F: '{ s = 0; for (k = 1; k <= NF; k++) s = s * 60 + $k; printf "%.2f", s }')
echo "one hour of play: wall ${secs} s, $(awk -v s="$secs" 'BEGIN { printf "%.0f", 3602 / s }')x real time, peak ${rss} kB"
