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
env -i PATH=/usr/bin:/bin HOME="$work" TMPDIR="$work" \
  setpriv --reuid=nobody --regid=nogroup --clear-groups "$work/$(basename "$binary")" "$@"
