#!/usr/bin/env bash
# Builds the fuzzer of the FTP connection store's loader with clang's
# libFuzzer and the address and undefined-behaviour sanitizers, and runs it.
#   tests/fuzz/run-ftpconnections-fuzzer.sh [SECONDS]   (default 300)
# The working corpus grows in build-fuzz/corpus/fuzz_ftpconnections (seeded
# from tests/fuzz/corpus/fuzz_ftpconnections); findings go to
# build-fuzz/findings/fuzz_ftpconnections/.
set -euo pipefail
top="$(cd "$(dirname "$0")/../.." && pwd)"
out="$top/build-fuzz"
corpus="$out/corpus/fuzz_ftpconnections"
findings="$out/findings/fuzz_ftpconnections"
mkdir -p "$corpus" "$findings"
clang++ -std=c++20 -g -O1 -fPIC -fsanitize=fuzzer,address,undefined -fno-omit-frame-pointer \
  -DQUILLET_VERSION=\"fuzz\" -I"$top/tools" -I"$top/routines" \
  "$top/tests/fuzz/fuzz_ftpconnections.cpp" "$top/tools/uFTPConnections.cpp" "$top/routines/uGlobalRoutines.cpp" \
  $(pkg-config --cflags --libs simpleini Qt6Core) -o "$out/fuzz_ftpconnections"
cd "$findings"
nice "$out/fuzz_ftpconnections" "$corpus" "$top/tests/fuzz/corpus/fuzz_ftpconnections" \
  -max_total_time="${1:-300}" -timeout=10 -rss_limit_mb=2048 -max_len=65536 -print_final_stats=1 \
  -artifact_prefix="$findings/" -dict="$top/tests/fuzz/fuzz_ftpconnections.dict"
