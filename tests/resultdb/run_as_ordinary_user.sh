#!/usr/bin/env bash
# Runs a test binary as the unprivileged user "nobody" (exit 77 = skipped when
# not root, since the test suite then runs as an ordinary user anyway).
set -euo pipefail
[ "$(id -u)" -eq 0 ] || exit 77
binary="$1"; shift
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp "$binary" "$work/"
chmod 755 "$work" "$work/$(basename "$binary")"
chown -R nobody "$work"
cd "$work"
# Sanitizer options (and their suppression files, which must be readable by
# nobody) carry over; nothing else of the caller's environment does.
keep=()
for v in ASAN_OPTIONS LSAN_OPTIONS UBSAN_OPTIONS TSAN_OPTIONS; do
  [ -n "${!v:-}" ] && keep+=("$v=${!v}")
done
env -i PATH=/usr/bin:/bin HOME="$work" TMPDIR="$work" "${keep[@]}" \
  setpriv --reuid=nobody --regid=nogroup --clear-groups "$work/$(basename "$binary")" "$@"
