#!/usr/bin/env bash
# Without arguments: the benchmark table of bench/benchmark-table.sh (crawl of
# 20 000 and 100 000 pages against wget and wget2, the one-URL crawl, the link
# data window, reports and exports on the large crawl).
#
# With arguments, one crawl benchmark: a synthetic site (20 000 pages by default) served by nginx on
# 127.0.0.1, crawled once by quillet-cli (10 threads) and once by wget --spider.
# Prints both wall times, their ratio and the peak memory of each, then times
# looking up 1 000 of the crawled URLs by their text in the result database.
# With --window it also crawls the site once more in the real main window
# (offscreen) and measures how long the window's thread is ever kept waiting.
# With --detail-windows it opens the detail windows offscreen on the crawl's
# database: the link data of the start page, of an image that 200 pages link
# to, of a page and of the style sheet that every page links to, and the
# domain data (target: under 1 s each but the style sheet's).
# With --reports it makes the analysis and the domain report of the crawl as
# PDF files and the URL report of the start page from the command line, each
# timed with its peak memory (bench/report-benchmark.sh; targets: analysis
# report under 5 s to a PDF under 5 MB, URL report under 1 s, peak memory under
# 300 MB). --no-wget leaves out the crawl with wget.
# Every outside service of the crawl points at a closed port on 127.0.0.1.
#
#   bench/run-benchmark.sh [--pages N] [--port P] [--window] [--detail-windows]
#                          [--reports] [--no-wget]
#
# Targets on the 2-core machine: every page and image analysed and stored,
# wall time at most 2 x wget's, peak memory at most 200 MB; 1 000 lookups in
# under 0.5 s; no stall of the window over 100 ms.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
[ $# -eq 0 ] && exec "$top/bench/benchmark-table.sh"
. "$top/bench/serve-folder.sh"
pages=20000
port=8080
window=0
detail=0
reports=0
wget=1
while [ $# -gt 0 ]; do
  case "$1" in
    --pages) pages="$2"; shift 2 ;;
    --port) port="$2"; shift 2 ;;
    --window) window=1; shift ;;
    --detail-windows) detail=1; shift ;;
    --reports) reports=1; shift ;;
    --no-wget) wget=0; shift ;;
    *) echo "unknown argument $1" >&2; exit 2 ;;
  esac
done

"$top/scripts/setup-machine"
for p in nginx wget time python3 firebird3.0-utils; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing="${missing:-} $p"
done
if [ -n "${missing:-}" ]; then
  ${SUDO:-$( [ "$(id -u)" -eq 0 ] || echo sudo )} apt-get install -y -qq $missing >/dev/null
fi
"$top/scripts/build" >/dev/null

gensite="$top/bench/gensite.py"
[ -f "$gensite" ] || gensite="$top/../shared/bench/gensite.py"

work="$(mktemp -d /tmp/quillet-bench-XXXXXX)"
trap 'kill "$(cat "$work/nginx.pid" 2>/dev/null)" 2>/dev/null || true; rm -rf "$work"' EXIT
site="$work/site"
base="http://127.0.0.1:$port"
echo "Generating $pages pages ..."
python3 "$gensite" "$site" --pages "$pages" --base "$base" >/dev/null

serve_folder "$work" "$site" "$port"

measure() { # label, command...
  local label="$1"; shift
  /usr/bin/time -q -f "%e %M" -o "$work/$label.time" "$@" >"$work/$label.out" 2>"$work/$label.err" || true
}

echo "Crawling with quillet-cli ..."
mkdir -p "$work/home/Documents"
HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" \
  measure quillet "$top/build/app/quillet-cli" crawl "$base/" \
    --set NumberOfThreads=10 --set LOGMode=0 --set ThreadCreationDelay=0 \
    --set PageRankServiceURL=http://127.0.0.1:9/tbr --set GeoIpInfoServiceURL=http://127.0.0.1:9/ \
    --set DNSServer=127.0.0.1:9 --set WhoisServer=127.0.0.1:9 --set WhoisServerDE=127.0.0.1:9
if [ "$wget" = 1 ]; then
  echo "Crawling with wget --spider ..."
  (cd "$work" && measure wget wget --spider -r -l inf -np -e robots=off -o "$work/wget.log" "$base/")
else
  echo "0 0" > "$work/wget.time"; : > "$work/wget.log"
fi

read -r q_secs q_kb < "$work/quillet.time"
read -r w_secs w_kb < "$work/wget.time"
summary="$(tr '\r' '\n' < "$work/quillet.err" | grep "Analysed URLs" | tail -1)"
database="$(tail -1 "$work/quillet.out")"
wget_urls="$(grep -c '^--' "$work/wget.log" || true)"

echo
echo "quillet-cli: ${q_secs} s, peak memory $((q_kb / 1024)) MB"
echo "             $summary"
echo "             database: $database"
echo "wget:        ${w_secs} s, peak memory $((w_kb / 1024)) MB, $wget_urls requests"
awk -v q="$q_secs" -v w="$w_secs" 'BEGIN { if (w > 0) printf "ratio:       %.2f (target at most 2.00)\n", q / w }'
echo "memory:      $((q_kb / 1024)) MB (target at most 200 MB)"

# What the crawl stored: every page and image analysed with status 200.
if [ -f "$database" ]; then
  cat > "$work/count.sql" <<'SQL'
SET LIST ON;
SELECT COUNT(*) AS URL_ROWS,
       SUM(IIF(STATUS = 2, 1, 0)) AS ANALYSED,
       SUM(IIF(HTTPSTATUS = 200 AND MIMETYPE STARTING WITH 'text/html', 1, 0)) AS PAGES_200,
       SUM(IIF(HTTPSTATUS = 200 AND MIMETYPE STARTING WITH 'image/', 1, 0)) AS IMAGES_200
  FROM AnalyseResultURLTable;
SELECT COUNT(*) AS LINK_ROWS FROM AnalyseResultParentURLTable;
SQL
  echo "stored:      $(FIREBIRD_LOCK="$work/fblock" isql-fb -q -user SYSDBA -i "$work/count.sql" "$database" 2>&1 |
                       awk 'NF == 2 { printf "%s %s  ", $1, $2 }')"
  echo "             (the site: $pages pages, with / and /index.html two URLs of one page, and 100 images)"
fi

# Finding rows by their URL text, through the reader's index.
if [ -f "$database" ]; then
  echo
  "$top/build/bench/quillet-bench-lookup" "$database" 1000 || true
fi

if [ "$window" = 1 ]; then
  echo
  echo "Crawling in the main window (offscreen) ..."
  mkdir -p "$work/home-window/Documents"
  HOME="$work/home-window" XDG_CONFIG_HOME="$work/home-window/.config" QT_QPA_PLATFORM=offscreen \
    "$top/build/bench/quillet-bench-window" "$base/" 10 || true
fi

if [ "$detail" = 1 ] && [ -f "$database" ]; then
  echo
  echo "Opening the detail windows (offscreen) ..."
  QT_QPA_PLATFORM=offscreen "$top/build/bench/quillet-bench-detailwindows" "$database" "$base/" \
    "$base/img/i1.png" "$base/s1/p1.html" "$base/style.css" 2>/dev/null || true
fi

if [ "$reports" = 1 ] && [ -f "$database" ]; then
  echo
  echo "Reports from the command line ..."
  for run in "analysis analysis.pdf" "domain domain.pdf" "url url.pdf"; do
    read -r kind file <<< "$run"
    HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" \
      measure "report-$kind" "$top/build/app/quillet-cli" report "$kind" "$database" --out "$work/$file" --lang en
    read -r r_secs r_kb < "$work/report-$kind.time"
    if [ -f "$work/$file" ]; then
      printf 'report %-9s %6.2f s  peak %4d MB  %3s pages  %7.2f MB PDF\n' "$kind" "$r_secs" "$((r_kb / 1024))" \
        "$(pdfinfo "$work/$file" 2>/dev/null | awk '/^Pages:/ { print $2 }')" \
        "$(echo "$(stat -c %s "$work/$file") / 1048576" | bc -l)"
    else
      echo "report $kind failed: $(tail -3 "$work/report-$kind.err")"
    fi
  done
  echo "targets: analysis under 5 s and under 5 MB, url under 1 s, peak memory under 300 MB"
fi
