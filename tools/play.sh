#!/bin/sh
# Installs what is missing, builds the game and starts it. Arguments go to the
# game (e.g. tools/play.sh --fps 30). Build folder: $LP_BUILD_DIR or ./build.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${LP_BUILD_DIR:-$root/build}
"$root/tools/install-deps.sh"
cmake -S "$root" -B "$build" -DLP_WERROR=ON -DLP_SANITIZE=OFF -DLP_BUILD_BENCH=ON >/dev/null
cmake --build "$build" -j"$(nproc)" --target lintarparuvel
exec "$build/lintarparuvel" "$@"
