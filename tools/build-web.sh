#!/usr/bin/env bash
# Builds the web page into build-web/site (index.html, pellowmarn.js + .wasm, pack.js + pack.data):
# the asset pack with the native build's generator (build/), then the engine, the game and
# platform/web with Debian's emscripten (no emscripten port, nothing downloaded). Any static web
# server serves the folder.
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v emcmake >/dev/null || ! command -v em++ >/dev/null; then
  echo "build-web: emscripten is not installed (apt-get install emscripten)" >&2
  exit 1
fi
# Debian's emscripten runs its JavaScript tools with the machine's Node and its modules.
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
jobs=$(nproc 2>/dev/null || echo 2)
[ "$jobs" -gt 6 ] && jobs=6

cmake -S . -B build -G Ninja >/dev/null
cmake --build build -j "$jobs" --target assets
emcmake cmake -S . -B build-web -G Ninja -DCMAKE_BUILD_TYPE=Release -DPM_WERROR=ON \
  -DPM_WEB_PACK="$PWD/build/assets" >/dev/null
cmake --build build-web -j "$jobs"
echo "build-web: the page is in build-web/site" >&2
