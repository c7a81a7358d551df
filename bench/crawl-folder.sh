#!/usr/bin/env bash
# Crawls a folder (a real manual, e.g. /usr/share/doc/python3.11/html) served by nginx on
# 127.0.0.1 with one build of quillet-cli and its default settings, every outside service
# pointed at a closed port on 127.0.0.1, and prints the wall time, the crawl's summary
# (URLs by status, broken links) and the URLs answered with 3xx, 4xx or 5xx. Extra arguments
# go to `quillet-cli crawl` (e.g. --set ...).
#
#   bench/crawl-folder.sh QUILLET_CLI FOLDER [--port P] [crawl arguments ...]
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
. "$top/bench/serve-folder.sh"
cli="$1"; folder="$(realpath "$2")"; shift 2
port=8092
if [ "${1:-}" = "--port" ]; then port="$2"; shift 2; fi

work="$(mktemp -d /tmp/quillet-manual-XXXXXX)"
trap 'kill "$(cat "$work/nginx.pid" 2>/dev/null)" 2>/dev/null || true; rm -rf "$work"' EXIT
serve_folder "$work" "$folder" "$port"
start="http://127.0.0.1:$port/"
[ -f "$folder/index.html" ] && start="${start}index.html"

closed=127.0.0.1:9
mkdir -p "$work/home/Documents"
t0=$(date +%s.%N)
HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" "$cli" crawl "$start" \
  --set PageRankServiceURL=http://$closed/tbr --set GeoIpInfoServiceURL=http://$closed/ \
  --set DNSServer=$closed --set WhoisServer=$closed --set WhoisServerDE=$closed "$@" \
  >"$work/crawl.out" 2>"$work/crawl.err" || { echo "crawl exit status $?"; tail -5 "$work/crawl.err"; }
echo "Wall time: $(echo "$(date +%s.%N) - $t0" | bc) s"
# The summary follows the last progress line.
tr '\r' '\n' < "$work/crawl.err" | sed -n '/^URLs by status/,$p'
db="$(tail -1 "$work/crawl.out")"
if [ -f "$db" ]; then
  HOME="$work/home" "$cli" export "$db" --out "$work/urls.csv" >/dev/null 2>&1
  echo "Answers other than 2xx:"
  python3 - "$work/urls.csv" <<'PY'
import csv, sys
with open(sys.argv[1], newline='', encoding='utf-8') as f:
    for r in sorted(csv.DictReader(f), key=lambda r: (r['HTTPSTATUS'], r['URL'])):
        if r['HTTPSTATUS'][:1] in '345':
            print(f"  {r['HTTPSTATUS']}  {r['URL']}")
PY
fi
