#!/bin/sh
# Load figures of lintar-server's game service on loopback, with wrk, in bounded runs:
#  1. saved-game commits of a 20 kB save document (base64 in the body), on SQLite and on a
#     throw-away PostgreSQL cluster;
#  2. the gold leaderboard's top 100 and the caller's own rank with a million accounts on the
#     board (the run fills the table itself), on both engines.
# Build folder: $LP_BUILD_DIR (./build). Length of each run: $LP_BENCH_SECONDS (5).
# Connections of the leaderboard run: $LP_BENCH_BOARD_CONNECTIONS (16).
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${LP_BUILD_DIR:-$root/build}
seconds=${LP_BENCH_SECONDS:-5}
threads=4
connections=64
board_connections=${LP_BENCH_BOARD_CONNECTIONS:-16}
workers=${LP_BENCH_WORKERS:-64}
accounts=64
board_size=${LP_BENCH_BOARD_SIZE:-1000000}
"$root/tools/install-deps.sh" wrk sqlite3 curl
work_name=lp-bench-saves
. "$root/tools/bench-server-lib.sh"

# Runs wrk and prints one line: label, requests/s, p99, errors.
run_wrk() {
    label=$1
    shift
    out=$(wrk --latency "$@")
    rps=$(echo "$out" | awk '/^Requests\/sec/ {print $2}')
    p50=$(echo "$out" | awk '$1 == "50%" {print $2}')
    p99=$(echo "$out" | awk '$1 == "99%" {print $2}')
    non2xx=$(echo "$out" | awk '/Non-2xx/ {print $5}')
    sock=$(echo "$out" | awk '/Socket errors/ {s = $4 + $6 + $8 + $10; print s}')
    extra=$(echo "$out" | awk '/^lp:/ {sub(/^lp: /, ""); print}')
    printf '%-30s %10s req/s   p50 %9s   p99 %9s   errors %s%s\n' "$label" "$rps" "$p50" "$p99" \
        "$(( ${non2xx:-0} + ${sock:-0} ))" "${extra:+   $extra}"
}
# Signs in $accounts accounts; their tokens, one a line, in $1.
sign_in() {
    : >"$1"
    i=0
    while [ $i -lt $accounts ]; do
        curl -sf -X POST -H 'Content-Type: application/json' -d '{}' "http://127.0.0.1:$port/api/v1/accounts" |
            python3 -c 'import json, sys; print(json.load(sys.stdin)["token"])' >>"$1"
        i=$((i + 1))
    done
}

# --- a save document of the game's form (one level of string fields, the upgrade records
# making up most of it) in the serialised record the game uploads, 20 kB, base64
python3 - "$work/document.b64" <<'PY'
import base64, json, random, sys
random.seed(7)
doc = {"LintDG": "918273645", "LintDStr": "4321", "LintDKuc": "1", "LintDCh": "1; 1; 0; 1; 0; ",
       "LintDSt": "1; 1; 1; 0; ", "LintDDailyCol": 17, "LintDWheel": "1", "LintDDayRew": "0",
       "SaveTime": "2026-12-24 17:05:00", "TickTime": "1065138420.25"}
kind, item, who = 1, 0, 0
while len(json.dumps(doc, separators=(",", ":"))) < 20000 - 120:
    doc["UpgGOManager%d%d%d" % (kind, item, who)] = "%d; %d; %d" % (
        random.randint(100, 10**12), random.randint(0, 500), random.randint(0, 9))
    who += 1
    if who == 6: who, item = 0, item + 1
    if item == 40: item, kind = 0, kind + 1
text = json.dumps(doc, separators=(",", ":")).encode()
def prefixed(b):
    n, out = len(b), bytearray()
    while True:
        if n < 0x80: out.append(n); break
        out.append((n & 0x7F) | 0x80); n >>= 7
    return bytes(out) + b
lib = b"LintarParuvel"
stream = (bytes([0]) + (1).to_bytes(4, "little", signed=True) + (-1).to_bytes(4, "little", signed=True)
          + (1).to_bytes(4, "little") + (0).to_bytes(4, "little")
          + bytes([12]) + (2).to_bytes(4, "little") + prefixed(lib)
          + bytes([5]) + (1).to_bytes(4, "little") + prefixed(b"SaveData") + (1).to_bytes(4, "little")
          + prefixed(b"playerStringToSave") + bytes([1]) + (2).to_bytes(4, "little")
          + bytes([6]) + (3).to_bytes(4, "little") + prefixed(text) + bytes([11]))
open(sys.argv[1], "w").write(base64.b64encode(stream).decode())
print("save document: %d bytes (%d in base64)" % (len(stream), len(base64.b64encode(stream))))
PY

cat >"$work/commit.lua" <<'LUA'
-- Each thread commits for its own accounts; played time rises with every commit, so a
-- commit whose base another connection has just replaced still wins its conflict.
local all = {}
local count = 0
function setup(thread)
  thread:set("index", count)
  count = count + 1
  table.insert(all, thread)
end
function init(args)
  local threads = tonumber(os.getenv("LP_THREADS"))
  tokens = {}
  local i = 0
  for line in io.lines(os.getenv("LP_TOKENS")) do
    if i % threads == index then tokens[#tokens + 1] = line end
    i = i + 1
  end
  local f = io.open(os.getenv("LP_DOCUMENT"))
  data = f:read("*a")
  f:close()
  n, committed, kept = 0, 0, 0
end
function request()
  n = n + 1
  local t = tokens[((n - 1) % #tokens) + 1]
  local body = '{"baseVersion":null,"playedTimeMs":' .. (n * 60000) ..
    ',"description":"Saved at: 24/12/2026 17:05:00","data":"' .. data .. '"}'
  return wrk.format("PUT", "/api/v1/saves/LintParDataCloud",
    {["Authorization"] = "Bearer " .. t, ["Content-Type"] = "application/json"}, body)
end
function response(status, headers, body)
  if body:find('"committed"', 1, true) then committed = committed + 1
  elseif body:find('"kept_server"', 1, true) then kept = kept + 1 end
end
function done(summary, latency, requests)
  local c, k = 0, 0
  for _, th in ipairs(all) do c = c + th:get("committed"); k = k + th:get("kept") end
  io.write(string.format("lp: %d committed, %d kept as versions\n", c, k))
end
LUA
cat >"$work/board.lua" <<'LUA'
local count = 0
function setup(thread)
  thread:set("index", count)
  count = count + 1
end
function init(args)
  tokens = {}
  for line in io.lines(os.getenv("LP_TOKENS")) do tokens[#tokens + 1] = line end
  n = index
end
function request()
  n = n + 1
  local t = tokens[(n % #tokens) + 1]
  return wrk.format("GET", "/api/v1/leaderboard/gold?top=100", {["Authorization"] = "Bearer " .. t})
end
LUA

# Posts a score for each signed-in account, spread over many sizes like the game's gold.
post_scores() {
    python3 - "$1" "$port" <<'PY'
import json, random, sys, urllib.request
random.seed(11)
for token in open(sys.argv[1]).read().split():
    score = int(2 ** random.uniform(0, 40))
    req = urllib.request.Request("http://127.0.0.1:%s/api/v1/leaderboard/gold" % sys.argv[2],
                                 data=json.dumps({"score": score}).encode(), method="POST",
                                 headers={"Authorization": "Bearer " + token, "Content-Type": "application/json"})
    urllib.request.urlopen(req).read()
PY
}

engine_run() {
    engine=$1
    db=$2
    fill=$3
    start_server --db "$db" --workers "$workers"
    tokens="$work/tokens-$engine"
    sign_in "$tokens"
    echo "== $engine ($threads wrk threads, ${seconds}s each; lintar-server: $workers workers)"
    LP_TOKENS="$tokens" LP_THREADS=$threads LP_DOCUMENT="$work/document.b64" \
        run_wrk "$engine save commit 20 kB" -t$threads -c$connections -d"${seconds}s" -s "$work/commit.lua" \
        "http://127.0.0.1:$port/api/v1/saves/LintParDataCloud"
    stop_last
    started=$(date +%s)
    $fill
    post_start=$(date +%s)
    "$server" admin --db "$db" leaderboard recount >/dev/null
    start_server --db "$db" --workers "$workers"
    post_scores "$tokens"
    echo "   filled $board_size leaderboard entries in $((post_start - started)) s"
    LP_TOKENS="$tokens" run_wrk "$engine top 100 + own rank" -t$threads -c$board_connections -d"${seconds}s" \
        -s "$work/board.lua" "http://127.0.0.1:$port/api/v1/leaderboard/gold"
    stop_last
}

fill_sqlite() {
    sqlite3 "$work/bench.sqlite" >/dev/null <<SQL
PRAGMA journal_mode=WAL;
BEGIN;
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < $board_size)
INSERT INTO accounts (id, display_name, token_hash, created_at)
SELECT printf('bench%07d', i), printf('Pemain %d', i), printf('bench-hash-%d', i), 0 FROM n;
INSERT INTO leaderboard_gold (account_id, score, updated_at)
SELECT id, abs(random()) % (1 << (abs(random()) % 40 + 1)), 0 FROM accounts WHERE id LIKE 'bench%';
COMMIT;
ANALYZE;
SQL
}
engine_run sqlite "sqlite:$work/bench.sqlite" fill_sqlite

start_postgres || exit 0
fill_pg() {
    psql -q "$pg_url" <<SQL
BEGIN;
INSERT INTO accounts (id, display_name, token_hash, created_at)
SELECT 'bench' || lpad(i::text, 7, '0'), 'Pemain ' || i, 'bench-hash-' || i, 0 FROM generate_series(1, $board_size) i;
INSERT INTO leaderboard_gold (account_id, score, updated_at)
SELECT id, floor(power(2, random() * 40))::bigint, 0 FROM accounts WHERE id LIKE 'bench%';
COMMIT;
VACUUM ANALYZE;
SQL
}
engine_run postgresql "$pg_url" fill_pg
