#!/usr/bin/env bash
# Detail windows benchmark: crawls the synthetic site (20 000 pages by default,
# bench/gensite.py, served by nginx on 127.0.0.1) once with quillet-cli, then
# opens the link data window offscreen for the start page, for an image that
# 200 pages link to, for a page with many referring links and for the style
# sheet that every page links to, and the domain data window; prints the
# seconds of each. Target: under 1 s each for the start page, the 200-link
# image and the domain data. Every outside service points at a closed port on
# 127.0.0.1.
#
#   bench/run-detailwindows-benchmark.sh [--pages N] [--port P] [--database FILE]
#
# With --database the crawl is skipped and FILE (a crawl of the site at P) is opened.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
pages=20000
port=8081
database=""
while [ $# -gt 0 ]; do
  case "$1" in
    --pages) pages="$2"; shift 2 ;;
    --port) port="$2"; shift 2 ;;
    --database) database="$2"; shift 2 ;;
    *) echo "unknown argument $1" >&2; exit 2 ;;
  esac
done
base="http://127.0.0.1:$port"
"$top/scripts/build" >/dev/null

if [ -z "$database" ]; then
  "$top/scripts/setup-machine"
  command -v nginx >/dev/null || ${SUDO:-$( [ "$(id -u)" -eq 0 ] || echo sudo )} apt-get install -y -qq nginx >/dev/null
  work="$(mktemp -d /tmp/quillet-detailbench-XXXXXX)"
  chmod 755 "$work"
  trap 'kill "$(cat "$work/nginx.pid" 2>/dev/null)" 2>/dev/null || true; rm -rf "$work"' EXIT
  echo "Generating $pages pages ..."
  python3 "$top/bench/gensite.py" "$work/site" --pages "$pages" --base "$base" >/dev/null
  mkdir -p "$work/tmp"
  cat > "$work/nginx.conf" <<CONF
worker_processes 1;
pid $work/nginx.pid;
error_log $work/nginx-error.log;
events { worker_connections 1024; }
http {
  include /etc/nginx/mime.types;
  access_log off;
  client_body_temp_path $work/tmp;
  proxy_temp_path $work/tmp;
  fastcgi_temp_path $work/tmp;
  uwsgi_temp_path $work/tmp;
  scgi_temp_path $work/tmp;
  keepalive_requests 100000;
  server { listen 127.0.0.1:$port; root $work/site; }
}
CONF
  nginx -c "$work/nginx.conf"
  for _ in $(seq 1 50); do curl -s -o /dev/null "$base/" 2>/dev/null && break; sleep 0.1; done
  echo "Crawling with quillet-cli ..."
  mkdir -p "$work/home/Documents"
  database="$(HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" \
    "$top/build/app/quillet-cli" crawl "$base/" \
      --set NumberOfThreads=10 --set LOGMode=0 --set ThreadCreationDelay=0 \
      --set PageRankServiceURL=http://127.0.0.1:9/tbr --set GeoIpInfoServiceURL=http://127.0.0.1:9/ \
      --set DNSServer=127.0.0.1:9 --set WhoisServer=127.0.0.1:9 --set WhoisServerDE=127.0.0.1:9 2>/dev/null | tail -1)"
  # Kept for further runs with --database (the work folder goes when the script ends).
  cp "$database" "$top/build/bench-detailwindows.db"
  database="$top/build/bench-detailwindows.db"
  echo "database: $database (the site: $base, served only while this script runs)"
fi

echo "Opening the detail windows ..."
# The page with the most referring links among the generated pages: found
# from the site's own link pattern is not stable, so any page will do as the
# third case; /s1/p1.html is linked by its neighbours and a random share.
"$top/build/bench/bench_detailwindows" "$database" "$base/" \
  "$base/img/i1.png" "$base/s1/p1.html" "$base/style.css"
