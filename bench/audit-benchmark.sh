#!/usr/bin/env bash
# Site audit benchmark: crawls the synthetic site (bench/gensite.py, 20 000
# pages by default, served by nginx on 127.0.0.1) with quillet-cli (10
# threads), stops the server, then runs `quillet-cli audit` on the crawl's
# result file RUNS times (3 by default) and prints the wall time and peak
# memory of each run, their median and what the audit found.
#
#   bench/audit-benchmark.sh [QUILLET_CLI] [--pages N] [--port P] [--runs N] [--db FILE]
#
# --db audits FILE (a result file of an earlier crawl) instead of crawling.
# Every outside service of the crawl points at a closed port on 127.0.0.1.
# Target on the 2-core machine: under 2 s for 20 000 pages.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
. "$top/bench/serve-folder.sh"
cli="$top/build/app/quillet-cli"
if [ $# -gt 0 ] && [ "${1#--}" = "$1" ]; then cli="$1"; shift; fi
pages=20000
port=8097
runs=3
db=""
while [ $# -gt 0 ]; do
  case "$1" in
    --pages) pages="$2"; shift 2 ;;
    --port) port="$2"; shift 2 ;;
    --runs) runs="$2"; shift 2 ;;
    --db) db="$(realpath "$2")"; shift 2 ;;
    *) echo "unknown argument $1" >&2; exit 2 ;;
  esac
done

work="$(mktemp -d /tmp/quillet-audit-bench-XXXXXX)"
trap 'kill "$(cat "$work/nginx.pid" 2>/dev/null)" 2>/dev/null || true; rm -rf "$work"' EXIT
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config"
mkdir -p "$HOME/Documents"

if [ -z "$db" ]; then
  base="http://127.0.0.1:$port"
  echo "Generating and serving $pages pages ..." >&2
  python3 "$top/bench/gensite.py" "$work/site" --pages "$pages" --base "$base" >/dev/null
  serve_folder "$work" "$work/site" "$port" noetag
  echo "Crawling ..." >&2
  closed=127.0.0.1:9
  "$cli" crawl "$base/" --set NumberOfThreads=10 --set LOGMode=0 --set ThreadCreationDelay=0 \
    --set PageRankServiceURL=http://$closed/tbr --set GeoIpInfoServiceURL=http://$closed/ \
    --set DNSServer=$closed --set WhoisServer=$closed --set WhoisServerDE=$closed \
    >"$work/crawl.out" 2>"$work/crawl.err" || { echo "crawl exit status $?" >&2; tail -3 "$work/crawl.err" >&2; exit 1; }
  db="$(tail -1 "$work/crawl.out")"
  # The audit only reads the file: the server is not needed any more.
  kill "$(cat "$work/nginx.pid")" 2>/dev/null || true
  rm -rf "$work/site"
fi

echo "load average before the audits: $(cut -d' ' -f1-3 /proc/loadavg)"
times=()
for run in $(seq 1 "$runs"); do
  /usr/bin/time -f '%e %M' -o "$work/time" "$cli" audit "$db" >"$work/audit.txt" 2>"$work/audit.err" ||
    { echo "audit exit status $?" >&2; cat "$work/audit.err" >&2; exit 1; }
  read -r wall peak < "$work/time"
  times+=("$wall")
  printf 'run %d: %.2f s, peak %d MB\n' "$run" "$wall" "$((peak / 1024))"
done
head -1 "$work/audit.txt"
grep -E '^(error|warning|notice) ' "$work/audit.txt" | sed 's/^/  /'
printf '%s\n' "${times[@]}" | sort -n | awk '{ t[NR] = $1 } END {
  printf "quillet-cli audit, median of %d: %.2f s (target under 2 s)\n", NR, (NR % 2) ? t[(NR + 1) / 2] : (t[NR / 2] + t[NR / 2 + 1]) / 2 }'
