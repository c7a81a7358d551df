#!/usr/bin/env bash
# Crawls one site with two builds of quillet-cli and compares what they stored
# and the reports they make of it: the URL rows and the link rows (as
# `quillet-cli export` of the newer build writes them, without IDs and times,
# sorted), and the words of the analysis, domain and URL reports in their
# order (pdftotext; times of day, durations and addresses masked). One thread each, so
# that the order in which links are found is the same. Every outside service
# points at a closed port on 127.0.0.1. Exit status 0 when both agree.
#
#   bench/compare-crawls.sh OLD_QUILLET_CLI NEW_QUILLET_CLI (--folder DIR | --pages N) [--port P]
#
# --folder serves an existing folder (a manual, e.g. /usr/share/doc/python3.11/html),
# --pages a synthetic site of N pages made by bench/gensite.py.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
. "$top/bench/serve-folder.sh"
old="$1"; new="$2"; shift 2
folder=""; pages=0; port=8091
while [ $# -gt 0 ]; do
  case "$1" in
    --folder) folder="$(realpath "$2")"; shift 2 ;;
    --pages) pages="$2"; shift 2 ;;
    --port) port="$2"; shift 2 ;;
    *) echo "unknown argument $1" >&2; exit 2 ;;
  esac
done

work="$(mktemp -d /tmp/quillet-compare-XXXXXX)"
trap 'kill "$(cat "$work/nginx.pid" 2>/dev/null)" 2>/dev/null || true; rm -rf "$work"' EXIT
base="http://127.0.0.1:$port"
if [ -z "$folder" ]; then
  folder="$work/site"
  python3 "$top/bench/gensite.py" "$folder" --pages "$pages" --base "$base" >/dev/null
fi
serve_folder "$work" "$folder" "$port"
start="$base/"
[ -f "$folder/index.html" ] && start="$base/index.html"

closed=127.0.0.1:9
run() { # name, cli
  local name="$1" cli="$2" home="$work/home-$1"
  mkdir -p "$home/Documents"
  local t0; t0=$(date +%s.%N)
  HOME="$home" XDG_CONFIG_HOME="$home/.config" "$cli" crawl "$start" \
    --set NumberOfThreads=1 --set LOGMode=0 --set ThreadCreationDelay=0 \
    --set PageRankServiceURL=http://$closed/tbr --set GeoIpInfoServiceURL=http://$closed/ \
    --set DNSServer=$closed --set WhoisServer=$closed --set WhoisServerDE=$closed \
    >"$work/$name.out" 2>"$work/$name.err" || true
  echo "$name: $(echo "$(date +%s.%N) - $t0" | bc) s, $(tr '\r' '\n' < "$work/$name.err" | grep "Analysed URLs" | tail -1)"
  local db; db="$(tail -1 "$work/$name.out")"
  # Rows as the newer build exports them, without IDs and times, sorted.
  HOME="$home" "$new" export "$db" --out "$work/$name-urls.csv" >/dev/null
  HOME="$home" "$new" export "$db" --out "$work/$name-links.csv" --links >/dev/null
  python3 - "$work/$name-urls.csv" "$work/$name-links.csv" "$work/$name" <<'PY'
import csv, sys
urls, links, out = sys.argv[1:4]
with open(urls, newline='', encoding='utf-8') as f:
    rows = list(csv.DictReader(f))
drop = {'ID', 'ANALYSISTIME'}
with open(out + '.urls', 'w', encoding='utf-8') as f:
    for r in sorted(rows, key=lambda r: r['URL']):
        f.write('\t'.join(f'{k}={v}' for k, v in r.items() if k not in drop) + '\n')
with open(links, newline='', encoding='utf-8') as f:
    rows = list(csv.DictReader(f))
with open(out + '.links', 'w', encoding='utf-8') as f:
    for r in sorted(rows, key=lambda r: (r['PAGE'], r['TARGET'], r.get('LINKSOURCE', ''))):
        f.write('\t'.join(f'{k}={v}' for k, v in r.items() if k not in {'ID', 'PAGEID'}) + '\n')
PY
  for kind in analysis domain url; do
    HOME="$home" XDG_CONFIG_HOME="$home/.config" "$cli" report "$kind" "$db" --out "$work/$name-$kind.pdf" --lang en \
      >/dev/null 2>"$work/$name-$kind.err" || echo "$name: $kind report failed: $(tail -1 "$work/$name-$kind.err")"
    # The words in their order, with the times of day and the crawl's
    # duration masked; the percentages that label the pie charts (placed
    # around the pie in an order of the chart's own) follow as a sorted list.
    pdftotext "$work/$name-$kind.pdf" - 2>/dev/null | python3 -c '
import re, sys
words = sys.stdin.read().split()
kept, shares = [], []
for i, w in enumerate(words):
    # libcurl names its connection bundle by address in the connection log.
    if re.fullmatch(r"[0-9]{1,2}:[0-9]{2}:[0-9]{2}", w) or re.fullmatch(r"0x[0-9a-f]+", w) or (
            w.isdigit() and i + 1 < len(words) and re.fullmatch(r"(Hour|Minute|Second)\(s\)", words[i + 1])):
        w = "<masked>"
    if re.fullmatch(r"[0-9]+\.[0-9]", w) and i + 1 < len(words) and words[i + 1] == "%":
        shares.append(w)
    elif not (w == "%" and i > 0 and re.fullmatch(r"[0-9]+\.[0-9]", words[i - 1])):
        kept.append(w)
print("\n".join(kept + ["--- chart shares:"] + sorted(shares)))' > "$work/$name-$kind.txt" || true
  done
}
run old "$old"
run new "$new"

status=0
for part in urls links analysis.txt domain.txt url.txt; do
  a="$work/old.$part"; b="$work/new.$part"
  case "$part" in *.txt) a="$work/old-$part"; b="$work/new-$part" ;; esac
  if cmp -s "$a" "$b"; then
    echo "same:      $part ($(wc -l < "$a") lines)"
  else
    echo "different: $part"
    diff "$a" "$b" | head -20
    status=1
  fi
done
exit $status
