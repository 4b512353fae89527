#!/usr/bin/env bash
# Builds everything and runs every test.
#   ./check.sh              the normal build in build/ (warnings are errors)
#   ./check.sh --sanitize   the ASan + UBSan build in build-asan/
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh
# Includes follow the floors and clang-format has nothing to change: a second before a long build.
tools/check-floors.sh --format

dir=build
flags=(-DPM_WERROR=ON)
if [ "${1:-}" = "--sanitize" ]; then
  dir=build-asan
  flags+=(-DPM_SANITIZE=ON -DPM_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug)
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
fi
jobs=$(nproc 2>/dev/null || echo 2)
[ "$jobs" -gt 4 ] && jobs=4

cmake -S . -B "$dir" -G Ninja "${flags[@]}"
cmake --build "$dir" -j "$jobs"
ctest --test-dir "$dir" --output-on-failure -j "$jobs" --timeout 600
