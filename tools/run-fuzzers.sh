#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs them for a bounded total time.
#   tools/run-fuzzers.sh [SECONDS]   SECONDS of wall time in all (default 60), shared by the
#                                     targets: as many run at once as there are cores, each for an
#                                     equal share of the core time.
set -euo pipefail
cd "$(dirname "$0")/.."
total=${1:-60}
cores=$(nproc 2>/dev/null || echo 2)
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DPM_FUZZ=ON -DPM_SANITIZE=ON -DPM_BENCH=OFF -DPM_DEBUG_INFO=lines \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
targets=()
for src in fuzz/*.cpp; do targets+=("fuzz_$(basename "${src%.cpp}")"); done
cmake --build build-fuzz -j "$cores" --target "${targets[@]}"

at_once=$((cores < ${#targets[@]} ? cores : ${#targets[@]}))
rounds=$(((${#targets[@]} + at_once - 1) / at_once))
seconds=$((total / rounds))
[ "$seconds" -ge 1 ] || seconds=1
echo "== ${#targets[@]} fuzz targets, $at_once at once, ${seconds}s each"
run_one() {
  local t=$1 corpus=build-fuzz/corpus/$1
  mkdir -p "$corpus"
  build-fuzz/"$t" -max_total_time="$seconds" -print_final_stats=1 "$corpus" >"build-fuzz/$t.log" 2>&1
}
failed=0
for ((i = 0; i < ${#targets[@]}; i += at_once)); do
  pids=()
  batch=("${targets[@]:i:at_once}")
  for t in "${batch[@]}"; do
    run_one "$t" &
    pids+=($!)
  done
  for k in "${!batch[@]}"; do
    t=${batch[$k]}
    status=0
    wait "${pids[$k]}" || status=$?
    echo "== $t for ${seconds}s: exit $status"
    tail -n 12 "build-fuzz/$t.log"
    [ "$status" -eq 0 ] || failed=1
  done
done
exit "$failed"
