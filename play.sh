#!/usr/bin/env bash
# Builds the game and plays it: a window where there is a display, otherwise the headless attract
# mode, which plays through the screens and writes screenshots to out/attract/.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh
cmake -S . -B build -G Ninja >/dev/null
cmake --build build -j "$(nproc 2>/dev/null || echo 2)" --target pellowmarn-headless assets \
  pellowmarn

if { [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; } && [ -x build/pellowmarn ]; then
  exec build/pellowmarn "$@"
fi
echo "No display: running the headless attract mode (screenshots in out/attract/)." >&2
mkdir -p out/attract
exec build/pellowmarn-headless --render --script tools/attract.script --events out/attract/events.jsonl "$@"
