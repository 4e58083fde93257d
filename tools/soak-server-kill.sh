#!/bin/sh
# Kills lintar-server with SIGKILL in the middle of a stream of saved-game commits and coupon
# redemptions, ROUNDS times (100) on SQLite and on a throw-away PostgreSQL cluster, and prints
# per engine: rounds, acknowledged commits and redemptions, losses, seconds. ctest runs the same
# soak for a few rounds. Build folder: $LP_BUILD_DIR (./build).
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${LP_BUILD_DIR:-$root/build}
rounds=${1:-100}
case $rounds in
    '' | *[!0-9]*) echo "usage: $0 [ROUNDS]" >&2; exit 2 ;;
esac
cmake -S "$root" -B "$build" -DLP_WERROR=ON >/dev/null
cmake --build "$build" -j6 --target lp_server_tests lintar-server >/dev/null
tests=$(find "$build" -name lp_server_tests -type f -perm -u+x | head -1)
log=$(mktemp /tmp/lp-soak-kill.XXXXXX)
trap 'rm -f "$log"' EXIT INT TERM
status=0
LP_KILL_ROUNDS=$rounds "$tests" --gtest_filter='ServerKill.*:PostgresServerKill.*' >"$log" 2>&1 || status=$?
grep '^kill soak' "$log" || true
if [ "$status" -ne 0 ]; then
    grep -E 'Failure|error|FAILED' "$log" | head -40
    echo "soak failed (exit $status); whole output: rerun with the same ROUNDS"
fi
exit "$status"
