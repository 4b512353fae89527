#!/usr/bin/env bash
# Builds the game and plays it: a window where there is a display, otherwise the headless attract
# mode, which plays through the screens and writes screenshots to out/attract/. With --web, builds
# the browser page and serves it on 127.0.0.1.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh

# ./play.sh --web [PORT]: the game in the browser, served from build-web/site on 127.0.0.1.
if [ "${1:-}" = "--web" ]; then
  tools/build-web.sh
  port="${2:-8080}"
  echo "Pellow Marn in the browser: http://127.0.0.1:$port/ (Ctrl-C stops the server)"
  exec python3 -m http.server "$port" --bind 127.0.0.1 --directory build-web/site
fi
cmake -S . -B build -G Ninja >/dev/null
cmake --build build -j "$(nproc 2>/dev/null || echo 2)" --target pellowmarn-headless assets \
  pellowmarn

if { [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; } && [ -x build/pellowmarn ]; then
  exec build/pellowmarn "$@"
fi
echo "No display: running the headless attract mode (screenshots in out/attract/)." >&2
mkdir -p out/attract
exec build/pellowmarn-headless --render --script tools/attract.script --events out/attract/events.jsonl "$@"
