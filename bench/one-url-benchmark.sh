#!/usr/bin/env bash
# Fixed cost of a crawl: a site of one page without links, served by nginx on
# 127.0.0.1, crawled RUNS times (5 by default) by quillet-cli with every outside
# service on a closed port of 127.0.0.1. Prints the wall time of each crawl and
# their median: what starting, finishing and the domain data cost when there is
# nothing to crawl.
#
#   bench/one-url-benchmark.sh [QUILLET_CLI] [--runs N] [--port P]
#
# Target on the 2-core machine: a median under 1 s.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
. "$top/bench/serve-folder.sh"
cli="$top/build/app/quillet-cli"
if [ $# -gt 0 ] && [ "${1#--}" = "$1" ]; then cli="$1"; shift; fi
runs=5
port=8093
while [ $# -gt 0 ]; do
  case "$1" in
    --runs) runs="$2"; shift 2 ;;
    --port) port="$2"; shift 2 ;;
    *) echo "unknown argument $1" >&2; exit 2 ;;
  esac
done

work="$(mktemp -d /tmp/quillet-one-url-XXXXXX)"
trap 'kill "$(cat "$work/nginx.pid" 2>/dev/null)" 2>/dev/null || true; rm -rf "$work"' EXIT
mkdir -p "$work/site"
printf '<!DOCTYPE html>\n<html><head><title>One page</title></head><body><p>Nothing to follow.</p></body></html>\n' \
  > "$work/site/index.html"
serve_folder "$work" "$work/site" "$port"

closed=127.0.0.1:9
times=()
for run in $(seq 1 "$runs"); do
  home="$work/home-$run"
  mkdir -p "$home/Documents"
  t0=$(date +%s.%N)
  HOME="$home" XDG_CONFIG_HOME="$home/.config" "$cli" crawl "http://127.0.0.1:$port/index.html" \
    --set NumberOfThreads=10 --set LOGMode=0 --set ThreadCreationDelay=0 \
    --set PageRankServiceURL=http://$closed/tbr --set GeoIpInfoServiceURL=http://$closed/ \
    --set DNSServer=$closed --set WhoisServer=$closed --set WhoisServerDE=$closed \
    >"$work/crawl.out" 2>"$work/crawl.err" || { echo "crawl exit status $?"; tail -3 "$work/crawl.err"; }
  t="$(echo "$(date +%s.%N) - $t0" | bc)"
  times+=("$t")
  printf 'run %d: %.3f s, %s\n' "$run" "$t" "$(tr '\r' '\n' < "$work/crawl.err" | grep "Analysed URLs" | tail -1)"
done
printf '%s\n' "${times[@]}" | sort -n | awk '{ t[NR] = $1 } END {
  printf "one-URL crawl, median of %d: %.3f s (target under 1 s)\n", NR, (NR % 2) ? t[(NR + 1) / 2] : (t[NR / 2] + t[NR / 2 + 1]) / 2 }'
