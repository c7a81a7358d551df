#!/usr/bin/env bash
# The benchmark table: the synthetic site (bench/gensite.py) of 20 000 and of
# 100 000 pages, served by nginx on 127.0.0.1 without ETags, crawled by
# quillet-cli (10 threads), by wget --spider -r and (20 000 pages) by wget2's
# spider with 10 threads, all in this one run; then, on the crawls' files, the
# link data window of the style sheet every page links to, the URL report of
# that style sheet, the analysis report, the export of the URL and of the
# link rows and (20 000 pages) the site audit; and the fixed cost of a one-URL
# crawl (bench/one-url-benchmark.sh).
# Prints one line per row of the table with its target.
#
#   bench/benchmark-table.sh [--sizes "20000 100000"] [--port P]
#
# Every outside service of the crawl points at a closed port on 127.0.0.1.
# Takes about 25 minutes on the 2-core machine; the sites need about 0.5 GB.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
. "$top/bench/serve-folder.sh"
sizes="20000 100000"
port=8080
while [ $# -gt 0 ]; do
  case "$1" in
    --sizes) sizes="$2"; shift 2 ;;
    --port) port="$2"; shift 2 ;;
    *) echo "unknown argument $1" >&2; exit 2 ;;
  esac
done

"$top/scripts/setup-machine"
for p in nginx wget wget2 time python3 poppler-utils bc; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing="${missing:-} $p"
done
if [ -n "${missing:-}" ]; then
  ${SUDO:-$( [ "$(id -u)" -eq 0 ] || echo sudo )} apt-get install -y -qq $missing >/dev/null
fi
"$top/scripts/build" >/dev/null
build="$top/build"
cli="$build/app/quillet-cli"

work="$(mktemp -d /tmp/quillet-table-XXXXXX)"
trap 'kill "$(cat "$work/nginx.pid" 2>/dev/null)" 2>/dev/null || true; rm -rf "$work"' EXIT
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config"
mkdir -p "$HOME/Documents"
closed=127.0.0.1:9
base="http://127.0.0.1:$port"

# measure LABEL COMMAND...: wall seconds, CPU seconds and peak KB into $work/LABEL.time
measure() {
  local label="$1"; shift
  /usr/bin/time -q -f "%e %U %S %M" -o "$work/$label.time" "$@" >"$work/$label.out" 2>"$work/$label.err" || true
}
wall() { awk '{ print $1 }' "$work/$1.time"; }
cpu() { awk '{ print $2 + $3 }' "$work/$1.time"; }
peak() { awk '{ printf "%d", $4 / 1024 }' "$work/$1.time"; }
row() { printf '%-58s %-28s %s\n' "$1" "$2" "$3"; }

declare -A result
for pages in $sizes; do
  site="$work/site-$pages"
  echo "Generating and serving $pages pages ..." >&2
  python3 "$top/bench/gensite.py" "$site" --pages "$pages" --base "$base" >/dev/null
  serve_folder "$work" "$site" "$port" noetag

  echo "  quillet-cli ..." >&2
  rm -rf "$HOME/Documents/Varnholt"
  measure "quillet-$pages" "$cli" crawl "$base/" --set NumberOfThreads=10 --set LOGMode=0 --set ThreadCreationDelay=0 \
    --set PageRankServiceURL=http://$closed/tbr --set GeoIpInfoServiceURL=http://$closed/ \
    --set DNSServer=$closed --set WhoisServer=$closed --set WhoisServerDE=$closed
  db="$(tail -1 "$work/quillet-$pages.out")"
  urls="$(tr '\r' '\n' < "$work/quillet-$pages.err" | grep -o 'Analysed URLs: [0-9]*' | tail -1 | grep -o '[0-9]*$' || echo 0)"
  echo "  wget --spider ..." >&2
  (cd "$work" && measure "wget-$pages" wget --spider -r -l inf -np -e robots=off -o "$work/wget-$pages.log" "$base/")
  if [ "$pages" -le 20000 ]; then
    echo "  wget2 --spider ..." >&2
    (cd "$work" && measure "wget2-$pages" wget2 --spider -r -l 0 -np --robots=off --max-threads=10 \
      -o "$work/wget2-$pages.log" "$base/")
  fi

  result[cpu-$pages]="$(awk -v c="$(cpu "quillet-$pages")" -v n="$urls" 'BEGIN { printf "%.2f ms (%d URLs)", n ? 1000 * c / n : 0, n }')"
  result[wget-$pages]="$(awk -v q="$(wall "quillet-$pages")" -v w="$(wall "wget-$pages")" 'BEGIN { printf "%.2f (%.0f s / %.0f s)", q / w, q, w }')"
  [ -f "$work/wget2-$pages.time" ] &&
    result[wget2-$pages]="$(awk -v q="$(wall "quillet-$pages")" -v w="$(wall "wget2-$pages")" 'BEGIN { printf "%.2f (%.0f s / %.0f s)", q / w, q, w }')"
  result[peak-$pages]="$(peak "quillet-$pages") MB"

  if [ -f "$db" ]; then
    echo "  link data window ..." >&2
    measure "link-$pages" "$build/bench/quillet-bench-detailwindows" "$db" "$base/" "$base/style.css"
    result[link-$pages]="$(awk '/style.css/ { print $3 " s" }' "$work/link-$pages.out"), peak $(peak "link-$pages") MB"
    if [ "$pages" -le 20000 ]; then
      echo "  site audit ..." >&2
      measure "audit-$pages" "$cli" audit "$db"
      result[audit-$pages]="$(wall "audit-$pages") s, $(peak "audit-$pages") MB"
    fi
    if [ "$pages" -ge 100000 ]; then
      echo "  reports and exports ..." >&2
      measure "urlreport-$pages" "$cli" report url "$db" --url "$base/style.css" --out "$work/url.pdf" --lang en
      result[urlreport-$pages]="$(wall "urlreport-$pages") s, $(peak "urlreport-$pages") MB, $(pdfinfo "$work/url.pdf" 2>/dev/null | awk '/^Pages:/ { print $2 }') pages"
      measure "analysis-$pages" "$cli" report analysis "$db" --out "$work/analysis.pdf" --lang en
      result[analysis-$pages]="$(wall "analysis-$pages") s, $(peak "analysis-$pages") MB"
      measure "exporturls-$pages" "$cli" export "$db" --out "$work/urls.csv"
      measure "exportlinks-$pages" "$cli" export "$db" --out "$work/links.csv" --links
      result[export-$pages]="$(wall "exporturls-$pages") s / $(wall "exportlinks-$pages") s ($(($(wc -l < "$work/links.csv") - 1)) link rows)"
      rm -f "$work/urls.csv" "$work/links.csv"
    fi
  fi
  kill "$(cat "$work/nginx.pid")" 2>/dev/null || true
  sleep 0.5
  rm -rf "$site" "$HOME/Documents/Varnholt"
done

echo "  one-URL crawl ..." >&2
one="$("$top/bench/one-url-benchmark.sh" "$cli" --port "$port" 2>/dev/null | awk '/median/ { print $(NF - 5) " s" }' || true)"

echo
row "" "measured" "target"
row "crawl CPU per URL (20k)" "${result[cpu-20000]:--}" "<= 0.5 ms"
row "crawl wall time / wget's --spider -r (20k)" "${result[wget-20000]:--}" "<= 0.8"
row "crawl wall time / wget2's spider, 10 threads (20k)" "${result[wget2-20000]:--}" "<= 2"
row "crawl wall time / wget (100k)" "${result[wget-100000]:--}" "<= 0.8"
row "peak memory (20k / 100k)" "${result[peak-20000]:--} / ${result[peak-100000]:--}" "<= 80 / 150 MB"
row "fixed cost of a one-URL crawl" "${one:--}" "< 1 s"
row "link data window, a URL 100 001 pages link to (100k)" "${result[link-100000]:--}" "< 1 s, < 300 MB"
row "link data window, same on 20k" "${result[link-20000]:--}" "< 0.5 s"
row "URL report of that URL (100k)" "${result[urlreport-100000]:--}" "< 5 s, < 300 MB"
row "analysis report (100k)" "${result[analysis-100000]:--}" "< 5 s"
row "export 100k URL rows / link rows" "${result[export-100000]:--}" "< 5 s / < 30 s"
row "site audit, quillet-cli audit (20k)" "${result[audit-20000]:--}" "< 2 s"
