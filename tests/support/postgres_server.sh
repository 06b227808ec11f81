#!/usr/bin/env bash
# A PostgreSQL server of the tests' own, in a temporary folder, reached only through a Unix
# socket in that folder (no TCP port is opened):
#   postgres_server.sh start STATE   starts it; STATE gets the folder and the connection string
#   postgres_server.sh stop STATE    stops it and removes the folder
# PostgreSQL refuses to run as root: run as root (as CI does), the server runs as the
# unprivileged user postgres that Debian's package makes. Every office test uses it through
# the CTest fixture "postgres"; each test makes a database of its own in it.
set -euo pipefail
ACTION="${1:?start or stop}"
STATE="${2:?state file}"

BIN="$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)"
if [ -z "$BIN" ] || [ ! -x "$BIN/initdb" ]; then
    echo "postgres_server.sh: no PostgreSQL server found (bash scripts/deps.sh installs it)" >&2
    exit 1
fi
as_server_user() {
    if [ "$(id -u)" -eq 0 ]; then
        runuser -u postgres -- "$@"
    else
        "$@"
    fi
}

stop() {
    [ -f "$STATE" ] || return 0
    local dir
    dir="$(sed -n 1p "$STATE")"
    if [ -n "$dir" ] && [ -d "$dir/data" ]; then
        as_server_user "$BIN/pg_ctl" -D "$dir/data" -m immediate -w stop >/dev/null 2>&1 || true
    fi
    case "$dir" in /tmp/tidewell-pg.*) rm -rf "$dir" ;; esac
    rm -f "$STATE"
}

case "$ACTION" in
start)
    stop # what an earlier, killed run left
    DIR="$(mktemp -d /tmp/tidewell-pg.XXXXXX)"
    chmod 755 "$DIR"
    if [ "$(id -u)" -eq 0 ]; then
        chown postgres: "$DIR"
    fi
    mkdir -p "$(dirname "$STATE")"
    STATE="$(cd "$(dirname "$STATE")" && pwd)/$(basename "$STATE")"
    printf '%s\n' "$DIR" >"$STATE"
    # The server's user may not enter the folder the tests run in (root's home, in CI).
    cd "$DIR"
    # The tests' data is thrown away: no fsync, no waiting for the disk.
    as_server_user "$BIN/initdb" -D "$DIR/data" -U tidewell --auth=trust -E UTF8 --no-locale \
        --no-sync >"$DIR/initdb.log" 2>&1 || { cat "$DIR/initdb.log" >&2; exit 1; }
    as_server_user "$BIN/pg_ctl" -D "$DIR/data" -l "$DIR/server.log" -w -t 60 \
        -o "-k $DIR -c listen_addresses= -p 5432 -F -c full_page_writes=off" start >/dev/null ||
        { cat "$DIR/server.log" >&2; exit 1; }
    printf '%s\n' "host=$DIR port=5432 user=tidewell dbname=postgres" >>"$STATE"
    echo "PostgreSQL running in $DIR"
    ;;
stop)
    stop
    ;;
*)
    echo "postgres_server.sh: start or stop" >&2
    exit 2
    ;;
esac
