#!/bin/sh
# Load figures of lintar-server on loopback, with wrk, in bounded runs:
#  1. a public text: lintar-server and nginx serving the same file, in the same run;
#  2. sign-ins and coupon redemptions on SQLite and on a throw-away PostgreSQL cluster.
# Installs wrk and nginx through tools/install-deps.sh when missing. Build folder:
# $LP_BUILD_DIR (./build). Length of each run: $LP_BENCH_SECONDS (5).
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${LP_BUILD_DIR:-$root/build}
seconds=${LP_BENCH_SECONDS:-5}
threads=4
connections=64
workers=${LP_BENCH_WORKERS:-64}
"$root/tools/install-deps.sh" wrk nginx
work_name=lp-bench-server
. "$root/tools/bench-server-lib.sh"

# Runs wrk and prints one line: label, requests/s, p99, errors.
run_wrk() {
    label=$1
    shift
    out=$(wrk -t$threads -c$connections -d"${seconds}s" --latency "$@")
    rps=$(echo "$out" | awk '/^Requests\/sec/ {print $2}')
    p99=$(echo "$out" | awk '$1 == "99%" {print $2}')
    non2xx=$(echo "$out" | awk '/Non-2xx/ {print $5}')
    sock=$(echo "$out" | awk '/Socket errors/ {s = $4 + $6 + $8 + $10; print s}')
    extra=$(echo "$out" | awk '/^lp:/ {sub(/^lp: /, ""); print}')
    printf '%-34s %12s req/s   p99 %9s   errors %s%s\n' "$label" "$rps" "$p99" "$(( ${non2xx:-0} + ${sock:-0} ))" \
        "${extra:+   $extra}"
    echo "$rps" >"$work/last-rps"
}

# --- the Lua scripts of the API runs
cat >"$work/signin.lua" <<'LUA'
wrk.method = "POST"
wrk.body = "{}"
wrk.headers["Content-Type"] = "application/json"
local all = {}
function setup(thread) table.insert(all, thread) end
function init(args) tokens = {} end
function response(status, headers, body)
  local t = body:match('"token":"(%x+)"')
  if t then tokens[#tokens + 1] = t end
end
function done(summary, latency, requests)
  local f = io.open(os.getenv("LP_TOKENS"), "w")
  local n = 0
  for _, th in ipairs(all) do
    for _, t in ipairs(th:get("tokens")) do f:write(t, "\n"); n = n + 1 end
  end
  f:close()
  io.write(string.format("lp: %d accounts\n", n))
end
LUA
cat >"$work/redeem.lua" <<'LUA'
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
  n, redeemed, other = 0, 0, 0
end
function request()
  n = n + 1
  local t = tokens[((n - 1) % #tokens) + 1]
  return wrk.format("POST", "/api/v1/coupons/redeem",
    {["Authorization"] = "Bearer " .. t, ["Content-Type"] = "application/json"}, '{"code":"BENCH"}')
end
function response(status, headers, body)
  if body:find('"redeemed"', 1, true) then redeemed = redeemed + 1 else other = other + 1 end
end
function done(summary, latency, requests)
  local r, o = 0, 0
  for _, th in ipairs(all) do r = r + th:get("redeemed"); o = o + th:get("other") end
  io.write(string.format("lp: %d redeemed, %d already or other\n", r, o))
end
LUA

# --- 1. the text path against nginx
mkdir -p "$work/www/LintarParuvel"
cp "$root/assets/Texts/KomentarID.txt" "$work/www/LintarParuvel/dataKomentarFansID.txt"
cp "$root/server/content/news.txt" "$work/www/LintarParuvel/news.txt"
printf '0.1.0' >"$work/www/LintarParuvel/latestVersion.txt"
chmod -R a+rX "$work/www"
nginx_port=$(free_port)
cat >"$work/nginx.conf" <<EOF
worker_processes $threads;
pid $work/nginx.pid;
error_log $work/nginx-error.log;
events { worker_connections 1024; }
http {
    access_log off;
    client_body_temp_path $work/nginx-tmp;
    proxy_temp_path $work/nginx-tmp;
    fastcgi_temp_path $work/nginx-tmp;
    uwsgi_temp_path $work/nginx-tmp;
    scgi_temp_path $work/nginx-tmp;
    server {
        listen 127.0.0.1:$nginx_port;
        root $work/www;
        default_type text/plain;
    }
}
EOF
nginx -p "$work" -c "$work/nginx.conf" -g 'daemon off;' &
nginx_pid=$!
pids="$pids $nginx_pid"
sleep 0.3
start_server --content "$work/www/LintarParuvel" --workers "$workers"
echo "== Text paths ($threads wrk threads, $connections connections, ${seconds}s each; nginx: $threads workers;" \
    "lintar-server: $workers workers)"
for path in latestVersion.txt dataKomentarFansID.txt; do
    run_wrk "nginx         $path" "http://127.0.0.1:$nginx_port/LintarParuvel/$path"
    nginx_rps=$(cat "$work/last-rps")
    run_wrk "lintar-server $path" "http://127.0.0.1:$port/LintarParuvel/$path"
    ours=$(cat "$work/last-rps")
    echo "   ratio lintar-server / nginx: $(awk -v a="$ours" -v b="$nginx_rps" 'BEGIN { printf "%.2f", a / b }')"
done
stop_last
kill "$nginx_pid"
wait "$nginx_pid" || true

# --- 2. sign-ins and redemptions
api_run() {
    engine=$1
    db=$2
    "$server" admin --db "$db" coupon add BENCH 100 >/dev/null
    start_server --db "$db" --workers "$workers"
    echo "== $engine: sign-ins and coupon redemptions"
    LP_TOKENS="$work/tokens-$engine" run_wrk "$engine sign-in" -s "$work/signin.lua" "http://127.0.0.1:$port/api/v1/accounts"
    LP_TOKENS="$work/tokens-$engine" LP_THREADS=$threads run_wrk "$engine redeem" -s "$work/redeem.lua" \
        "http://127.0.0.1:$port/api/v1/coupons/redeem"
    stop_last
    "$server" admin --db "$db" coupon list | awk 'NR > 1 {print "   stored: " $0}'
}
api_run sqlite "sqlite:$work/bench.sqlite"

start_postgres || exit 0
api_run postgresql "$pg_url"
