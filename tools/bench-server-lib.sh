# Shared by the lintar-server load benchmarks (sourced, not run): builds the server, makes a
# work folder that goes at exit with every process started from here, and starts servers and a
# throw-away PostgreSQL cluster. Expects $root, $build and $work_name; sets $server and $work.
cmake -S "$root" -B "$build" -DLP_WERROR=ON >/dev/null
cmake --build "$build" -j"$(nproc)" --target lintar-server >/dev/null
server="$build/server/lintar-server"

work=$(mktemp -d "/tmp/$work_name.XXXXXX")
chmod 755 "$work"
pids=""
pg_ctl=""
cleanup() {
    for p in $pids; do kill "$p" 2>/dev/null || true; done
    for p in $pids; do wait "$p" 2>/dev/null || true; done
    if [ -n "$pg_ctl" ]; then as_pg "$pg_ctl -D $work/pg/data -m fast -w stop" >/dev/null 2>&1 || true; fi
    rm -rf "$work"
}
trap cleanup EXIT INT TERM

as_pg() {
    if [ "$(id -u)" -eq 0 ]; then su postgres -s /bin/sh -c "$1"; else sh -c "$1"; fi
}
free_port() {
    python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}
wait_port_file() {
    i=0
    while [ ! -s "$1" ]; do
        i=$((i + 1))
        if [ $i -gt 300 ]; then echo "lintar-server did not start" >&2; exit 1; fi
        sleep 0.05
    done
    cat "$1"
}
# Starts lintar-server with the arguments, without rate limits or access log; sets $port and $last.
start_server() {
    rm -f "$work/port"
    "$server" --port 0 --port-file "$work/port" --rate-per-address 0 --rate-per-account 0 --access-log "" "$@" \
        >>"$work/server.log" 2>&1 &
    last=$!
    pids="$pids $last"
    port=$(wait_port_file "$work/port")
}
stop_last() {
    kill "$last"
    wait "$last" || true
}
# Starts a PostgreSQL cluster in the work folder on a free loopback port; sets $pg_url.
# False, with a line saying so, when PostgreSQL is not installed.
start_postgres() {
    bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort | tail -1)
    if [ -z "$bin" ]; then
        echo "== PostgreSQL: skipped (no PostgreSQL binaries; install the package postgresql)"
        return 1
    fi
    mkdir -p "$work/pg/sock"
    if [ "$(id -u)" -eq 0 ]; then chown -R postgres "$work/pg"; fi
    as_pg "$bin/initdb -D $work/pg/data -A trust -U lintar -E UTF8 --locale=C --no-sync" >/dev/null
    pg_port=$(free_port)
    pg_ctl="$bin/pg_ctl"
    as_pg "$pg_ctl -D $work/pg/data -l $work/pg/log -o \"-k $work/pg/sock -c listen_addresses=127.0.0.1 -p $pg_port -c max_connections=100\" -w start" >/dev/null
    pg_url="postgresql://lintar@127.0.0.1:$pg_port/postgres"
}
