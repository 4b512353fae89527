#!/usr/bin/env bash
# Builds everything and runs every test: the suite, then the browser test and the package test.
#   ./check.sh              the normal build in build/ (warnings are errors)
#   ./check.sh --sanitize   the ASan + UBSan build in build-asan/; with PM_ASSETS_FROM=build (as
#                           .ci/run sets it, right after building build/) it copies that tree's
#                           asset pack instead of generating its own (the generator gives the same
#                           pack every time)
# Jobs: one per core this process may run on (PM_JOBS overrides it).
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh
# Includes follow the floors and clang-format has nothing to change: a second before a long build.
tools/check-floors.sh --format

dir=build
flags=(-DPM_WERROR=ON -DPM_DEBUG_INFO=lines)
repeat=()
if [ "${1:-}" = "--sanitize" ]; then
  dir=build-asan
  flags+=(-DPM_SANITIZE=ON -DPM_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug)
  flags+=(-DPM_ASSETS_FROM="${PM_ASSETS_FROM:+$PWD/$PM_ASSETS_FROM}")
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  # LeakSanitizer's own tracer now and then crashes at a test program's exit on a loaded machine
  # ("Tracer caught signal 11", after the test passed), racing the GL driver's exiting threads. A
  # test that fails is run once more; a real finding fails both times.
  repeat=(--repeat until-pass:2)
fi
jobs=${PM_JOBS:-$(nproc 2>/dev/null || echo 2)}

cmake -S . -B "$dir" -G Ninja "${flags[@]}"
cmake --build "$dir" -j "$jobs"

# The long tests (whole days, the monkey, the soaks, recorded sessions, the back-key table, liveness) start first, so that no core
# is left running one of them alone at the end. ctest orders by the times it recorded; a fresh build
# tree has none yet, so they get a large one.
costs="$dir/Testing/Temporary/CTestCostData.txt"
if [ ! -s "$costs" ]; then
  mkdir -p "$(dirname "$costs")"
  ctest --test-dir "$dir" -N -L '^(day|monkey|soak|replay|wayout|liveness)$' |
    sed -n 's/^ *Test *#[0-9]*: //p' | awk '{ print $0 " 1 1000" }' >"$costs"
  echo "---" >>"$costs"
fi
ctest --test-dir "$dir" --output-on-failure -j "$jobs" --timeout 600 "${repeat[@]}"

# The normal build also goes where families play: the page in a real browser, and the desktop
# package installed and started. Each prints "skipped: ..." when its tools are missing.
if [ "$dir" = build ]; then
  tools/test-web.sh
  tools/test-package.sh
fi
