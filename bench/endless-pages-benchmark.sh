#!/usr/bin/env bash
# Pages without end must cost a bounded amount of memory: a start page with N
# links to pages whose bodies never end (served on 127.0.0.1 by a small Python
# server, each cut off by the server itself after 512 MiB), crawled by
# quillet-cli with the default settings (10 threads, bodies cut at 32 MiB).
# Prints the wall time, the peak memory of the crawl, the size of its result
# file and the largest stored page source.
#
#   bench/endless-pages-benchmark.sh [--pages N] [--port P]
#
# QUILLET_CLI names the program to measure (default: build/app/quillet-cli,
# built first). Every outside service of the crawl points at a closed port.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
pages=20
port=8091
while [ $# -gt 0 ]; do
  case "$1" in
    --pages) pages="$2"; shift 2 ;;
    --port) port="$2"; shift 2 ;;
    *) echo "unknown argument $1" >&2; exit 2 ;;
  esac
done

for p in time python3 firebird3.0-utils; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing="${missing:-} $p"
done
if [ -n "${missing:-}" ]; then
  ${SUDO:-$( [ "$(id -u)" -eq 0 ] || echo sudo )} apt-get install -y -qq $missing >/dev/null
fi
cli="${QUILLET_CLI:-}"
if [ -z "$cli" ]; then
  "$top/scripts/build" >/dev/null
  cli="$top/build/app/quillet-cli"
fi

work="$(mktemp -d /tmp/quillet-endless-XXXXXX)"
trap 'kill "$server" 2>/dev/null || true; rm -rf "$work"' EXIT

python3 - "$port" "$pages" <<'PY' &
import http.server, socketserver, sys
port, pages = int(sys.argv[1]), int(sys.argv[2])
block = b"<p>" + (b"x" * 127 + b"\n") * 511 + b"</p>\n"  # lines, as pages have them
class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.0"  # the body ends when the connection does
    def log_message(self, *args): pass
    def head(self):
        self.send_response(200)
        self.send_header("Content-Type", "text/html; charset=utf-8")
        self.end_headers()
    def do_HEAD(self): self.head()
    def do_GET(self):
        self.head()
        if self.path == "/":
            links = "".join(f'<a href="/endless/{i}.html">{i}</a>' for i in range(pages))
            self.wfile.write(f"<html><head><title>Start</title></head><body>{links}</body></html>".encode())
            return
        try:
            self.wfile.write(b"<html><head><title>Endless</title></head><body>")
            for _ in range(512 * 1024 * 1024 // len(block)):
                self.wfile.write(block)
        except OSError:
            pass  # the crawler stopped reading
class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True
Server(("127.0.0.1", port), Handler).serve_forever()
PY
server=$!
sleep 1

mkdir -p "$work/home/Documents"
HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" \
  /usr/bin/time -q -f "%e %M" -o "$work/time" "$cli" crawl "http://127.0.0.1:$port/" \
    --set LOGMode=0 \
    --set PageRankServiceURL=http://127.0.0.1:9/tbr --set GeoIpInfoServiceURL=http://127.0.0.1:9/ \
    --set DNSServer=127.0.0.1:9 --set WhoisServer=127.0.0.1:9 --set WhoisServerDE=127.0.0.1:9 \
    >"$work/out" 2>"$work/err" || true
database="$(tail -1 "$work/out")"
read -r seconds peak_kib <"$work/time"
largest=""
if [ -f "$database" ]; then
  largest="$(echo 'SET LIST ON; SELECT MAX(OCTET_LENGTH(URLSOURCE)) AS LARGEST FROM AnalyseResultURLSourceTable;' |
             FIREBIRD_LOCK="$work/fblock" isql-fb -q -user SYSDBA "$database" 2>&1 | awk '$1 == "LARGEST" { print $2 }')"
fi
printf '%d endless pages: %.1f s, peak memory %d MiB, result file %d MiB, largest stored source %s bytes\n' \
  "$pages" "$seconds" "$((peak_kib / 1024))" "$(( $(stat -c %s "$database" 2>/dev/null || echo 0) / 1048576 ))" \
  "${largest:-?}"
grep '^URLs by status' "$work/err" || true
