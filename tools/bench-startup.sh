#!/bin/sh
# Start-up cost, measured from outside: headless runs with --mark-scenes, which
# draw each scene's first frame off screen and print the time it was done. The
# clock is read just before each launch. For each run:
#   first launch (empty data folder): to the loading scene's first frame, and to
#     the main scene's first frame with the language and the skip chosen at once;
#   returning player (the opening finished): to the main scene's first frame;
# and the peak resident memory of the returning start; then the best and worst.
# Targets: loading 150 ms, main scene on a first launch 400 ms, returning 300 ms.
#   tools/bench-startup.sh [path/to/lintarparuvel] [runs]
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
game=${1:-${LP_BUILD_DIR:-$root/build}/lintarparuvel}
runs=${2:-5}
[ -x /usr/bin/time ] || "$root/tools/install-deps.sh" time
[ -x "$game" ] || { echo "no game binary at $game (build it first)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat >"$work/first.lps" <<'EOF'
waitScene scn_language 60
press LanguageUI/PanelLanguage/btn_english
waitScene scn_opening
frames 1
press StoryUI/btn_skip
waitScene MainScene 60
frames 1
EOF
printf 'waitScene MainScene 60\nframes 1\n' >"$work/again.lps"
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-dummy} SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
export SDL_RENDER_DRIVER=${SDL_RENDER_DRIVER:-software}

# mark FILE SCENE: the time of the first "first frame of SCENE" line (the first time it came).
mark() { sed -n "s/^first frame of $2 at \([0-9]*\)$/\1/p" "$1" | head -n 1; }

i=0
while [ "$i" -lt "$runs" ]; do
    i=$((i + 1))
    rm -rf "$work/data"
    t0=$(date +%s%3N)
    "$game" --seed 1 --clock 2026-03-05T10:00:00 --data-dir "$work/data" --scene scn_loading --mark-scenes \
        --script "$work/first.lps" >"$work/first.txt" 2>"$work/err.txt" || { cat "$work/err.txt" >&2; exit 1; }
    loading=$(( $(mark "$work/first.txt" scn_loading) - t0 ))
    main=$(( $(mark "$work/first.txt" MainScene) - t0 ))
    t0=$(date +%s%3N)
    /usr/bin/time -v "$game" --seed 1 --clock 2026-03-05T11:00:00 --data-dir "$work/data" --scene scn_loading \
        --mark-scenes --script "$work/again.lps" >"$work/again.txt" 2>"$work/time.txt" || {
        cat "$work/time.txt" >&2
        exit 1
    }
    again=$(( $(mark "$work/again.txt" MainScene) - t0 ))
    rss=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$work/time.txt")
    echo "run $i: first launch: loading ${loading} ms, main scene ${main} ms; returning: main scene ${again} ms, peak ${rss} kB"
    echo "$loading $main $again $rss" >>"$work/all.txt"
done
awk '
    function keep(k, v) { if (NR == 1 || v < best[k]) best[k] = v; if (NR == 1 || v > worst[k]) worst[k] = v }
    { keep(1, $1); keep(2, $2); keep(3, $3); if ($4 > peak) peak = $4 }
    END {
        printf "first launch to the loading scene: best %d ms, worst %d ms (target 150 ms)\n", best[1], worst[1]
        printf "first launch to the main scene: best %d ms, worst %d ms (target 400 ms)\n", best[2], worst[2]
        printf "returning player to the main scene: best %d ms, worst %d ms (target 300 ms)\n", best[3], worst[3]
        printf "peak memory of a returning start: %.1f MB\n", peak / 1024
    }' "$work/all.txt"
