#!/usr/bin/env bash
# Export benchmark: quillet-cli export of a small and of a large result
# database (10 000 and, by default, 1 000 000 URL rows, each with one link
# row), to CSV and JSON Lines. Prints the wall time and the peak memory of each
# run: the export streams, so the large file should need about as much memory
# as the small one.
#
#   bench/export-benchmark.sh [--rows N]
#   bench/export-benchmark.sh --killed [--sizes "2000 5000 10000"]
#
# --killed times the export of files as a crawl that never stopped leaves
# them (without the index of the link rows, which a crawl builds when it
# stops) against the same files with the index: N URL rows with three link
# rows to each, for each N of --sizes. Both should grow linearly with N.
#
# The databases get the program's schema from a one-page crawl of a site
# served by Python on 127.0.0.1; the rows are added with isql-fb.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
rows=1000000
killed=0
sizes="2000 5000 10000"
while [ $# -gt 0 ]; do
  case "$1" in
    --rows) rows="$2"; shift 2 ;;
    --killed) killed=1; shift ;;
    --sizes) sizes="$2"; shift 2 ;;
    *) echo "unknown argument $1" >&2; exit 2 ;;
  esac
done
build="${BUILD_DIR:-$top/build}"
cli="$build/app/quillet-cli"
"$top/scripts/build" >/dev/null

work="$(mktemp -d /tmp/quillet-export-bench-XXXXXX)"
trap 'kill "$server" 2>/dev/null || true; rm -rf "$work"' EXIT
export HOME="$work/home" FIREBIRD_LOCK="$work/fblock"
mkdir -p "$HOME" "$work/site" "$FIREBIRD_LOCK"
echo '<html><head><title>Start</title></head><body>start</body></html>' > "$work/site/index.html"
python3 -c '
import http.server, socketserver, sys, os
os.chdir(sys.argv[1])
httpd = socketserver.TCPServer(("127.0.0.1", 0), http.server.SimpleHTTPRequestHandler)
print(httpd.server_address[1], flush=True)
httpd.serve_forever()' "$work/site" > "$work/port" 2>/dev/null &
server=$!
for _ in $(seq 50); do [ -s "$work/port" ] && break; sleep 0.1; done
port="$(cat "$work/port")"
closed=127.0.0.1:9
template="$("$cli" crawl "http://127.0.0.1:$port/" --set DNSServer=$closed --set WhoisServer=$closed \
            --set WhoisServerDE=$closed --set GeoIpInfoServiceURL=http://$closed/ 2>/dev/null | tail -1)"

# A copy of the crawl with n more URL rows and one link row to each.
make_database() {
  local n="$1" db="$work/rows-$1.db"
  cp "$template" "$db"
  cat > "$work/fill.sql" <<SQL
SET TERM ^ ;
EXECUTE BLOCK AS
  DECLARE i INTEGER = 0;
BEGIN
  WHILE (i < $n) DO BEGIN
    INSERT INTO AnalyseResultURLTable(URL, URLHASH, TITLE, DESCRIPTION, HTTPSTATUS, STATUS, MIMETYPE, URLLEVEL, PAGERANK)
      VALUES ('http://127.0.0.1:1/bench/' || :i || '.html', :i + 1000000000, 'Title, "number" ' || :i,
              'A description of page ' || :i || ' with a few words more', 200, 2, 'text/html', 1, -1);
    INSERT INTO AnalyseResultParentURLTable(PARENTID, URL, PARENTURL, URLHASH)
      VALUES (1, 'http://127.0.0.1:1/bench/' || :i || '.html', 'http://127.0.0.1:1/', :i + 1000000000);
    i = i + 1;
  END
END^
SET TERM ; ^
COMMIT;
SQL
  isql-fb -q -user SYSDBA -i "$work/fill.sql" "$db" >/dev/null
  echo "$db"
}

measure() { # database output
  /usr/bin/time -f '%e %M' -o "$work/time" "$cli" export "$1" --out "$2" >/dev/null 2>"$work/err" ||
    { cat "$work/err" >&2; exit 1; }
  read -r seconds kilobytes < "$work/time"
  printf '%-34s %9s rows  %7.1f s  %6.1f MB peak  %8.1f MB file\n' "$(basename "$2")" \
    "$(( $(wc -l < "$2") ))" "$seconds" "$(echo "$kilobytes / 1024" | bc -l)" \
    "$(echo "$(stat -c %s "$2") / 1048576" | bc -l)"
}

# A copy of the crawl with n more URL rows and three link rows to each, with
# or without (killed) the index of the link rows.
make_linked_database() {
  local n="$1" kind="$2" db="$work/linked-$1-$2.db"
  cp "$template" "$db"
  cat > "$work/fill.sql" <<SQL
SET TERM ^ ;
EXECUTE BLOCK AS
  DECLARE i INTEGER = 0;
  DECLARE j INTEGER;
BEGIN
  WHILE (i < $n) DO BEGIN
    INSERT INTO AnalyseResultURLTable(URL, URLHASH, TITLE, HTTPSTATUS, STATUS, MIMETYPE, URLLEVEL, PAGERANK)
      VALUES ('http://127.0.0.1:1/bench/' || :i || '.html', :i + 1000000000, 'Title ' || :i, 200, 2, 'text/html', 1, -1);
    j = 1;
    WHILE (j <= 3) DO BEGIN
      INSERT INTO AnalyseResultParentURLTable(PARENTID, URL, PARENTURL, URLHASH, LINKSOURCE)
        VALUES (1, 'http://127.0.0.1:1/bench/' || MOD(:i + :j * 7, $n) || '.html',
                'http://127.0.0.1:1/bench/' || :i || '.html', MOD(:i + :j * 7, $n) + 1000000000, '<a href="x">x</a>');
      j = j + 1;
    END
    i = i + 1;
  END
END^
SET TERM ; ^
COMMIT;
SQL
  [ "$kind" = killed ] && echo "DROP INDEX IDX_PARENTURLHASH; COMMIT;" >> "$work/fill.sql"
  isql-fb -q -user SYSDBA -i "$work/fill.sql" "$db" >/dev/null
  echo "$db"
}

if [ "$killed" = 1 ]; then
  echo "Export of URL rows (CSV) with and without the index of the link rows (3 links per URL) ..."
  for n in $sizes; do
    for kind in finished killed; do
      db="$(make_linked_database "$n" "$kind")"
      measure "$db" "$work/linked-$n-$kind.csv"
    done
    cmp -s "$work/linked-$n-finished.csv" "$work/linked-$n-killed.csv" ||
      { echo "the exports of $n rows differ" >&2; exit 1; }
  done
  exit 0
fi

echo "Building the databases (10000 and $rows extra rows) ..."
small="$(make_database 10000)"
large="$(make_database "$rows")"
for db in "$small" "$large"; do
  n="$(basename "$db" .db)"
  measure "$db" "$work/$n.csv"
  measure "$db" "$work/$n.jsonl"
done
