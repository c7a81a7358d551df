#!/usr/bin/env bash
# Broken links must cost no more than good ones: a start page with N links to
# pages that exist, then the same page with N links to pages that do not, each
# site served by nginx on 127.0.0.1 and crawled by quillet-cli with the
# default settings (retries, back-off). Prints both wall times, their ratio
# and the URLs stored by status.
#
#   bench/broken-links-benchmark.sh [--links N] [--port P]
#
# QUILLET_CLI names the program to time (default: build/app/quillet-cli, built
# first). Target: the broken site within 1.5 x the time of the good one.
# Every outside service of the crawl points at a closed port on 127.0.0.1.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
. "$top/bench/serve-folder.sh"
links=2000
port=8081
while [ $# -gt 0 ]; do
  case "$1" in
    --links) links="$2"; shift 2 ;;
    --port) port="$2"; shift 2 ;;
    *) echo "unknown argument $1" >&2; exit 2 ;;
  esac
done

"$top/scripts/setup-machine"
for p in nginx time python3 firebird3.0-utils; do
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

work="$(mktemp -d /tmp/quillet-broken-XXXXXX)"
chmod 755 "$work" # nginx workers run as another user
trap 'for s in good broken; do kill "$(cat "$work/srv-$s/nginx.pid" 2>/dev/null)" 2>/dev/null || true; done; rm -rf "$work"' EXIT

# Two sites of one start page each; only "good" has the pages it links to.
for kind in good broken; do
  mkdir -p "$work/$kind/p"
  python3 - "$work/$kind" "$links" "$kind" <<'PY'
import os, sys
root, n, kind = sys.argv[1], int(sys.argv[2]), sys.argv[3]
links = "\n".join(f'<a href="/p/{i}.html">page {i}</a>' for i in range(n))
with open(os.path.join(root, "index.html"), "w") as f:
    f.write(f"<html><head><title>Start</title></head><body>{links}</body></html>")
if kind == "good":
    for i in range(n):
        with open(os.path.join(root, "p", f"{i}.html"), "w") as f:
            f.write(f"<html><head><title>Page {i}</title></head><body>text</body></html>")
PY
done

mkdir -p "$work/srv-good" "$work/srv-broken"
serve_folder "$work/srv-good" "$work/good" "$port"
serve_folder "$work/srv-broken" "$work/broken" "$((port + 1))"

count_sql='SET LIST ON; SELECT HTTPSTATUS, COUNT(*) AS URLS FROM AnalyseResultURLTable GROUP BY HTTPSTATUS;'
for kind in good broken; do
  site="http://127.0.0.1:$port/"
  [ "$kind" = broken ] && site="http://127.0.0.1:$((port + 1))/"
  mkdir -p "$work/home-$kind/Documents"
  HOME="$work/home-$kind" XDG_CONFIG_HOME="$work/home-$kind/.config" \
    /usr/bin/time -q -f "%e" -o "$work/$kind.time" "$cli" crawl "$site" \
      --set LOGMode=0 \
      --set PageRankServiceURL=http://127.0.0.1:9/tbr --set GeoIpInfoServiceURL=http://127.0.0.1:9/ \
      --set DNSServer=127.0.0.1:9 --set WhoisServer=127.0.0.1:9 --set WhoisServerDE=127.0.0.1:9 \
      >"$work/$kind.out" 2>"$work/$kind.err" || true
  database="$(tail -1 "$work/$kind.out")"
  statuses=""
  if [ -f "$database" ]; then
    statuses="$(echo "$count_sql" | FIREBIRD_LOCK="$work/fblock" isql-fb -q -user SYSDBA "$database" 2>&1 |
                awk '$1 == "HTTPSTATUS" { s = $2 } $1 == "URLS" { printf "%s: %s  ", s, $2 }')"
  fi
  printf '%-7s %8.2f s   URLs by status: %s\n' "$kind" "$(cat "$work/$kind.time")" "$statuses"
done
awk -v g="$(cat "$work/good.time")" -v b="$(cat "$work/broken.time")" \
  'BEGIN { if (g > 0) printf "ratio   %8.2f   (broken / good, target at most 1.5)\n", b / g }'
