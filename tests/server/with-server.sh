#!/usr/bin/env bash
# with-server.sh <command> [arguments...]: runs the command with a PostgreSQL 15 server of its own,
# made in a scratch folder and removed afterwards: the results schema loaded into a database
# "orvik", a login role of each kind (orvik_test_submit, orvik_test_review) with a password, and a
# libpq service file and password file for them, as a school's administrator sets them up:
#   service "orvik-submit" and "orvik-review"; PGSERVICEFILE and PGPASSFILE point at them.
# The server listens on a socket in the scratch folder only (no TCP), so runs never meet. As root
# the server runs as the unprivileged user "nobody" (PostgreSQL refuses to run as root).
# Exported for the command: ORVIK_TEST_PG_SOCKET, ORVIK_TEST_PG_PORT, ORVIK_TEST_PG_DATA, ORVIK_TEST_PG_CTL (a program
# that stops or starts the server: "$ORVIK_TEST_PG_CTL stop" or "start") and ORVIK_TEST_PG_ADMIN
# (a program running psql as the superuser on the results database, with psql's arguments). Without PostgreSQL installed it says so and exits 77 (CTest's "skipped").
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
bin=/usr/lib/postgresql/15/bin
if [ ! -x "$bin/initdb" ] || ! command -v psql >/dev/null; then
    echo "SKIPPED: PostgreSQL 15 is not installed (package postgresql-15; scripts/install-deps.sh installs it)" >&2
    exit 77
fi

scratch=$(mktemp -d /tmp/orvik-pg.XXXXXX)
chmod 755 "$scratch"
run_as=()
if [ "$(id -u)" -eq 0 ]; then
    chown nobody:nogroup "$scratch"
    run_as=(setpriv --reuid=nobody --regid=nogroup --clear-groups --)
fi
data="$scratch/data"
socket="$scratch"
port=5432
pg_ctl=("${run_as[@]}" "$bin/pg_ctl" -D "$data" -l "$scratch/server.log" -w -t 60
    -o "-c listen_addresses='' -k $socket -p $port -c fsync=off")

stop_server() {
    "${pg_ctl[@]}" stop -m immediate >/dev/null 2>&1 || true
    rm -rf "$scratch"
}
trap stop_server EXIT

"${run_as[@]}" "$bin/initdb" -D "$data" -U orvik_admin --auth=scram-sha-256 --auth-local=trust \
    -E UTF8 --locale=C.UTF-8 >"$scratch/initdb.log" 2>&1 || {
    cat "$scratch/initdb.log" >&2
    exit 1
}
# The superuser by trust on the socket only; every other role by its password.
cat >"$data/pg_hba.conf" <<HBA
local all orvik_admin trust
local all all scram-sha-256
HBA
"${pg_ctl[@]}" start >/dev/null || {
    cat "$scratch/server.log" >&2
    exit 1
}

admin=(psql -X -q -v ON_ERROR_STOP=1 -h "$socket" -p "$port" -U orvik_admin)
"${admin[@]}" -d postgres -c "CREATE DATABASE orvik"
"${admin[@]}" -d orvik -f "$source_dir/results/orvik-results-schema.sql"
submit_password=$(head -c 18 /dev/urandom | base64 | tr '+/' '-_')
review_password=$(head -c 18 /dev/urandom | base64 | tr '+/' '-_')
"${admin[@]}" -d orvik <<SQL
CREATE ROLE orvik_test_submit LOGIN PASSWORD '$submit_password' IN ROLE orvik_submit;
CREATE ROLE orvik_test_review LOGIN PASSWORD '$review_password' IN ROLE orvik_review;
SQL

client="$scratch/client"
mkdir -m 700 "$client"
cat >"$client/pg_service.conf" <<CONF
[orvik-submit]
host=$socket
port=$port
dbname=orvik
user=orvik_test_submit

[orvik-review]
host=$socket
port=$port
dbname=orvik
user=orvik_test_review
CONF
umask 077
printf '%s:%s:orvik:orvik_test_submit:%s\n%s:%s:orvik:orvik_test_review:%s\n' \
    "$socket" "$port" "$submit_password" "$socket" "$port" "$review_password" >"$client/pgpass"
umask 022

export PGSERVICEFILE="$client/pg_service.conf" PGPASSFILE="$client/pgpass"
export ORVIK_TEST_PG_SOCKET="$socket" ORVIK_TEST_PG_PORT="$port" ORVIK_TEST_PG_DATA="$data"
printf '#!/bin/sh\nexec %s "$@"\n' "$(printf '%q ' "${pg_ctl[@]}")" >"$scratch/server-control"
printf '#!/bin/sh\nexec %s -d orvik "$@"\n' "$(printf '%q ' "${admin[@]}")" >"$scratch/admin-psql"
chmod 755 "$scratch/server-control" "$scratch/admin-psql"
export ORVIK_TEST_PG_CTL="$scratch/server-control" ORVIK_TEST_PG_ADMIN="$scratch/admin-psql"
unset PGHOST PGPORT PGDATABASE PGUSER PGPASSWORD PGSERVICE
status=0
"$@" || status=$?
exit "$status"
