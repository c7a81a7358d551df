# Sourced by the benchmark scripts: serves a folder with nginx on 127.0.0.1.
#
#   serve_folder WORK FOLDER PORT [noetag]
#                                   starts nginx (its files in WORK) and waits until it answers;
#                                   stop it with: kill "$(cat "$WORK/nginx.pid")". With noetag the
#                                   answers carry no ETag (wget2 skips pages whose ETag it has seen).
serve_folder() {
  local work="$1" folder="$2" port="$3" etag="on"
  [ "${4:-}" = noetag ] && etag="off"
  chmod 755 "$work" # nginx workers run as another user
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
  etag $etag;
  server { listen 127.0.0.1:$port; root $folder; }
}
CONF
  nginx -c "$work/nginx.conf"
  local _
  for _ in $(seq 1 50); do curl -s -o /dev/null "http://127.0.0.1:$port/" 2>/dev/null && return 0; sleep 0.1; done
  echo "nginx did not answer on 127.0.0.1:$port" >&2
  return 1
}
