#!/usr/bin/env bash
# The arm64 configuration, built with Debian's cross toolchain and run under qemu-user:
#   1. cross-builds the runner, the tests, the JNI library and the fuzz replayers into build-arm64/
#      (the pack is written by the host build's generator, build/assetgen);
#   2. runs the tests through CTest, which starts each program under qemu-aarch64;
#   3. replays the fuzz corpora (build-fuzz/corpus/, from tools/run-fuzzers.sh) once through the
#      arm64 build of each parser;
#   4. plays the whole day's attract mode for five seeds on both CPUs and requires byte-identical
#      event logs, scene dumps included.
# Usage: tools/test-arm64.sh [--jobs N]. Prints the time of each step. Without the cross toolchain
# or qemu-user it says "skipped: ..." and exits 0, except in CI (CI=true), where that is a failure.
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=$(nproc 2>/dev/null || echo 2)
[ "$jobs" -gt 6 ] && jobs=6
if [ "${1:-}" = "--jobs" ]; then jobs=$2; fi

host=build
out=build-arm64
triple=aarch64-linux-gnu
emulator=(qemu-aarch64 -L /)

missing=()
for tool in $triple-g++ $triple-pkg-config qemu-aarch64 cmake ninja; do
  command -v "$tool" >/dev/null || missing+=("$tool")
done
[ -e /usr/lib/$triple/pkgconfig/sdl2.pc ] || missing+=("libsdl2-dev:arm64")
if [ ${#missing[@]} -gt 0 ]; then
  echo "skipped: the arm64 build needs ${missing[*]} (tools/install-deps.sh installs them)"
  [ "${CI:-}" = "true" ] && exit 1
  exit 0
fi

start=$SECONDS
step() { echo "== arm64: $1 ($((SECONDS - start)) s so far)"; }

# The host build: its generator writes the pack, and its runner is the reference for step 4.
step "host generator and runner in $host/"
if [ ! -f $host/CMakeCache.txt ]; then
  cmake -S . -B $host -G Ninja -DPM_WERROR=ON -DPM_DEBUG_INFO=lines >/dev/null
fi
cmake --build $host -j "$jobs" --target assetgen pellowmarn-headless

step "cross build in $out/"
# Optimised as the host build is, without its debug information, which only slows the build here.
cmake -S . -B $out -G Ninja -DPM_WERROR=ON -DPM_DEBUG_INFO=lines -DPM_BENCH=OFF -DPM_FUZZ_REPLAY=ON \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG" \
  -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/$triple.cmake \
  -DPM_HOST_ASSETGEN="$PWD/$host/assetgen" >/dev/null
cmake --build $out -j "$jobs"
for f in $out/pellowmarn-headless $out/pellowmarn $out/libpellowmarn.so; do
  file -b "$f" | grep -q "ARM aarch64" || { echo "FAILED: $f is not an arm64 program" >&2; exit 1; }
done

# Left out under qemu-user, because they need a GL context (Mesa's llvmpipe does run under the
# emulator, but about eleven times slower: the renderer's tests take 13 s natively and 147 s there,
# the whole-day soak more than ten minutes, which the CI budget cannot take):
#   label render        the renderer's tests, each on an offscreen EGL context
#   WholeDaySoak        the whole day with every 15th frame drawn
#   DesktopReplayTest   the desktop player in SDL's offscreen video driver (EGL)
# and, for other reasons:
#   jni_host            a JVM of the host's CPU cannot load an arm64 library (test_jni runs the
#                       JNI core without a JVM)
#   VoiceWithoutFestival  the asset generator's launch of a program that is not installed: under
#                       qemu-user the launch succeeds and the child exits 127, where the kernel
#                       refuses the exec. The generator runs on the build machine only (a cross
#                       build's pack is written by the host's assetgen), where this test runs.
step "tests under qemu-user"
ctest --test-dir $out -j "$jobs" --timeout 600 --output-on-failure -LE '^render$' \
  -E '^(jni_host|WholeDaySoak\..*|DesktopReplayTest\..*|VoiceWithoutFestival\..*)$'

step "fuzz corpora through the arm64 parsers"
for fuzzer in $out/fuzz_*; do
  name=$(basename "$fuzzer")
  corpora=()
  [ -d build-fuzz/corpus/$name ] && corpora+=(build-fuzz/corpus/$name)
  if [ ${#corpora[@]} -eq 0 ]; then
    echo "FAILED: no corpus for $name in build-fuzz/corpus/ (run tools/run-fuzzers.sh first)" >&2
    exit 1
  fi
  # Beside the corpus, the real inputs of that parser that the project itself has.
  case $name in
    fuzz_particle_parser) corpora+=($host/assets/*.plist) ;;
    fuzz_script_parser) corpora+=(tools/attract.script) ;;
  esac
  "${emulator[@]}" "$fuzzer" "${corpora[@]}"
done

# The attract mode without its screenshots: a scene dump where each shot was, and one at the end.
step "the whole day, five seeds, on both CPUs"
cmp_dir=$out/cross-cpu
rm -rf "$cmp_dir"
mkdir -p "$cmp_dir"
sed -e 's/^shot .*/dump/' tools/attract.script >"$cmp_dir/day.script"
echo dump >>"$cmp_dir/day.script"
seeds=(1 7 42 2024 31337)
play() {  # CPU SEED
  local runner=$host/pellowmarn-headless prefix=()
  if [ "$1" = arm64 ]; then runner=$out/pellowmarn-headless prefix=("${emulator[@]}"); fi
  "${prefix[@]}" "$runner" --no-analytics --assets $host/assets --seed "$2" \
    --store "$cmp_dir/store-$1-$2" --script "$cmp_dir/day.script" \
    --events "$cmp_dir/$1-$2.jsonl" >/dev/null 2>"$cmp_dir/$1-$2.err"
}
pids=()
for seed in "${seeds[@]}"; do
  for cpu in x86_64 arm64; do
    play $cpu "$seed" &
    pids+=($!)
    if [ ${#pids[@]} -ge "$jobs" ]; then wait "${pids[0]}"; pids=("${pids[@]:1}"); fi
  done
done
status=0
for p in "${pids[@]}"; do wait "$p" || status=1; done
for seed in "${seeds[@]}"; do
  x=$cmp_dir/x86_64-$seed.jsonl a=$cmp_dir/arm64-$seed.jsonl
  if [ ! -s "$x" ] || [ ! -s "$a" ]; then
    echo "FAILED: seed $seed: a run wrote no events (see $cmp_dir/*-$seed.err)" >&2
    status=1
  elif ! grep -q '"ev":"dump"' "$x"; then
    echo "FAILED: seed $seed: the day's events hold no scene dump" >&2
    status=1
  elif cmp -s "$x" "$a"; then
    echo "seed $seed: $(wc -l <"$x") events, $(grep -c '"ev":"dump"' "$x") dumps, identical on x86_64 and arm64"
  else
    echo "FAILED: seed $seed: the events differ between x86_64 and arm64; first difference:" >&2
    diff <(tr ',' '\n' <"$x") <(tr ',' '\n' <"$a") | head -n 8 >&2
    status=1
  fi
done
[ $status -eq 0 ] || exit 1
echo "== arm64: all steps passed in $((SECONDS - start)) s"
