#!/bin/sh
# Installs what is missing, builds the game and its web server, starts a local
# lintar-server on 127.0.0.1 (built-in news and comments; port $LP_SERVER_PORT,
# 8480 by default, another free one when that is taken) and the game with
# --server pointing at it; the server stops when the game ends. Arguments go to
# the game (e.g. tools/play.sh --fps 30); with a --server of your own no local
# server is started. Build folder: $LP_BUILD_DIR or ./build.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${LP_BUILD_DIR:-$root/build}
"$root/tools/install-deps.sh"
cmake -S "$root" -B "$build" -DLP_WERROR=ON -DLP_SANITIZE=OFF -DLP_BUILD_BENCH=ON >/dev/null
cmake --build "$build" -j"$(nproc)" --target lintarparuvel lintar-server

for a in "$@"; do
    case "$a" in --server | --server=*) exec "$build/lintarparuvel" "$@" ;; esac
done

data=${XDG_DATA_HOME:-$HOME/.local/share}/lintar-server
mkdir -p "$data"
run=$(mktemp -d /tmp/lp-play.XXXXXX)
server_pid=""
stop_server() {
    if [ -n "$server_pid" ]; then
        kill "$server_pid" 2>/dev/null || true
        wait "$server_pid" 2>/dev/null || true
    fi
    rm -rf "$run"
}
trap stop_server EXIT
trap 'exit 130' INT TERM

start_server() {
    "$build/server/lintar-server" --bind 127.0.0.1 --port "$1" --port-file "$run/port" \
        --db "sqlite:$data/lintar-server.sqlite" --access-log "$data/access.log" 2>>"$data/server.log" &
    server_pid=$!
    i=0
    while [ ! -s "$run/port" ]; do
        if ! kill -0 "$server_pid" 2>/dev/null; then
            wait "$server_pid" 2>/dev/null || true
            server_pid=""
            return 1
        fi
        i=$((i + 1))
        if [ $i -gt 200 ]; then return 1; fi
        sleep 0.05
    done
}
if ! start_server "${LP_SERVER_PORT:-8480}"; then
    echo "Port ${LP_SERVER_PORT:-8480} is taken; the local server takes a free one." >&2
    start_server 0 || { echo "lintar-server did not start; see $data/server.log" >&2; exit 1; }
fi
port=$(cat "$run/port")
"$build/lintarparuvel" --server "http://127.0.0.1:$port" "$@"
