#!/usr/bin/env bash
# Builds the address lookup answer's fuzzer with clang's libFuzzer and runs it.
#   tests/fuzz/run-geocoding-fuzzer.sh [SECONDS]   (default 120)
set -euo pipefail
top="$(cd "$(dirname "$0")/../.." && pwd)"
out="${BUILD_DIR:-$top/build}/fuzz"
mkdir -p "$out/corpus-geocoding"
printf '[{"lat":"52.5170365","lon":"13.3888599","display_name":"Berlin"}]' > "$out/corpus-geocoding/found.json"
printf '[]' > "$out/corpus-geocoding/empty.json"
printf '[{"lat":-33.5,"lon":151.25}]' > "$out/corpus-geocoding/numbers.json"
clang++ -std=c++20 -g -O1 -fPIC -fsanitize=fuzzer,address,undefined -DQUILLET_VERSION=\"fuzz\" \
  $(pkg-config --cflags Qt6Core) -I"$top/ui" \
  "$top/tests/fuzz/fuzz_GeocodingAnswer.cpp" "$top/ui/uMapTiles.cpp" \
  $(pkg-config --libs Qt6Core) -o "$out/fuzz_GeocodingAnswer"
"$out/fuzz_GeocodingAnswer" -max_total_time="${1:-120}" -max_len=4096 "$out/corpus-geocoding"
