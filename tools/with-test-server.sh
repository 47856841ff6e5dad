#!/usr/bin/env bash
# with-test-server.sh COMMAND...
# Runs COMMAND beside a private PostgreSQL server made for it: a new cluster in a temporary
# folder, run by an unprivileged user, listening on 127.0.0.1 on a free port only, stopped
# and removed when COMMAND ends. COMMAND finds the server in ARTICLE_TEST_DATABASE (libpq
# key=value text of its administrator connection); the tests make a database of their own
# there for every case.
set -euo pipefail

bindir=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -1)
if [[ -z "$bindir" || ! -x "$bindir/initdb" ]]; then
  echo "with-test-server.sh: no PostgreSQL server installed (package postgresql)" >&2
  exit 1
fi

folder=$(mktemp -d /tmp/article-pg.XXXXXX)
# The server refuses to run as root: then it runs as the postgres user of Debian's package.
as=()
if [[ $(id -u) -eq 0 ]]; then
  chown postgres: "$folder"
  as=(runuser -u postgres --)
fi

port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')

stop() {
  "${as[@]}" "$bindir/pg_ctl" -D "$folder/data" -m immediate stop >/dev/null 2>&1 || true
  rm -rf "$folder"
}
trap stop EXIT

"${as[@]}" "$bindir/initdb" -D "$folder/data" -U article --auth=trust -E UTF8 --locale=C.UTF-8 >"$folder/initdb.log"
# The tests' own login needs no password; every other login (the program's users in the
# tests) proves its password with SCRAM, as on a real server.
cat >"$folder/data/pg_hba.conf" <<'HBA'
local all all trust
host all article 127.0.0.1/32 trust
host all all 127.0.0.1/32 scram-sha-256
HBA
# A test server: nothing survives it, so it need not wait for the disk.
"${as[@]}" "$bindir/pg_ctl" -D "$folder/data" -l "$folder/server.log" -w \
  -o "-c listen_addresses=127.0.0.1 -p $port -k $folder -c fsync=off -c synchronous_commit=off -c full_page_writes=off -c max_connections=200" \
  start >/dev/null

export ARTICLE_TEST_DATABASE="host=127.0.0.1 port=$port user=article dbname=postgres"
echo "Test server: $ARTICLE_TEST_DATABASE"
set +e
"$@"
status=$?
set -e
if [[ $status -ne 0 && -f "$folder/server.log" ]]; then
  echo "--- last lines of the test server's log ---"
  tail -n 20 "$folder/server.log"
fi
exit $status
