#!/usr/bin/env bash
# Builds the fuzz harnesses with clang and libFuzzer, address and undefined
# behaviour sanitizers on, into build-fuzz/, and runs each for SECONDS.
#
#   tests/fuzz/run-fuzzers.sh SECONDS [NAME...]      (NAME: fuzz_pageanalysis, ...)
#
# Each harness starts from its seed corpus tests/fuzz/corpus/NAME and grows a
# working corpus in build-fuzz/corpus/NAME (kept between runs). Inputs that
# crash, hang (over 10 s) or break a check go to build-fuzz/findings/NAME/;
# copy each into the seed corpus once it is fixed, so that ./test replays it.
# FUZZ_JOBS harnesses run at once (default 1), each under nice.
set -euo pipefail
top="$(cd "$(dirname "$0")/../.." && pwd)"
seconds="${1:?usage: run-fuzzers.sh SECONDS [NAME...]}"
shift
build="${BUILD_DIR:-$top/build-fuzz}"
jobs="${FUZZ_JOBS:-1}"

"$top/scripts/setup-machine"
if ! command -v clang++ >/dev/null; then
  ${SUDO:-$( [ "$(id -u)" -eq 0 ] || echo sudo )} apt-get install -y -qq clang >/dev/null
fi

all=$(sed -n 's/^quillet_add_fuzzer(\([a-z_]*\) .*/\1/p' "$top/tests/fuzz/CMakeLists.txt")
names=("$@")
[ ${#names[@]} -gt 0 ] || names=($all)

launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
  -DCMAKE_CXX_COMPILER=clang++ -DQUILLET_FUZZ=ON -DQUILLET_SANITIZE=address,undefined "${launcher[@]}" >/dev/null
nice cmake --build "$build" -j"$(nproc)" --target "${names[@]}" >/dev/null

export ASAN_OPTIONS="detect_leaks=1:allocator_may_return_null=1"
export LSAN_OPTIONS="suppressions=$top/tests/lsan.supp"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"

run_one() {
  local name="$1" exe corpus findings log dict=() maxlen=()
  exe="$(find "$build/tests/fuzz" -maxdepth 1 -name "$name" -type f -perm -u+x)"
  corpus="$build/corpus/$name"
  findings="$build/findings/$name"
  log="$build/logs/$name.log"
  mkdir -p "$corpus" "$findings" "$(dirname "$log")"
  [ -f "$top/tests/fuzz/$name.dict" ] && dict=(-dict="$top/tests/fuzz/$name.dict")
  [ "$name" = fuzz_pageanalysis ] && maxlen=(-max_len=32768)
  (cd "$findings" && nice "$exe" "$corpus" "$top/tests/fuzz/corpus/$name" -max_total_time="$seconds" \
    -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$findings/" \
    "${dict[@]}" "${maxlen[@]}" >"$log" 2>&1) || true
  local runs found
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  found=$(find "$findings" -type f | wc -l)
  printf '%-22s %12s executions %4s findings  (%s)\n' "$name" "${runs:-?}" "$found" "$log"
}

running=0
for name in "${names[@]}"; do
  run_one "$name" &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then
    wait -n || true
    running=$((running - 1))
  fi
done
wait
