#!/usr/bin/env bash
# The browser test (tests/web/web_test.mjs): builds the page (tools/build-web.sh) and the headless
# runner, installs puppeteer-core into tests/web from the npm registry (it downloads no browser),
# and drives Debian's chromium through the game. Prints "skipped: ..." and exits 0 when emscripten,
# chromium or node is missing. Results and pictures go to out/web-test/.
set -euo pipefail
cd "$(dirname "$0")/.."

chromium="${PM_CHROMIUM:-$(command -v chromium || command -v chromium-browser || true)}"
missing=()
command -v em++ >/dev/null || missing+=("emscripten")
[ -n "$chromium" ] || missing+=("chromium")
command -v node >/dev/null || missing+=("node")
command -v npm >/dev/null || missing+=("npm")
if [ ${#missing[@]} -gt 0 ]; then
  echo "skipped: the browser test needs ${missing[*]} (apt-get install emscripten chromium nodejs npm)"
  exit 0
fi

tools/build-web.sh
jobs=$(nproc 2>/dev/null || echo 2)
[ "$jobs" -gt 6 ] && jobs=6
cmake --build build -j "$jobs" --target pellowmarn-headless
bench=()
[ -x build/bench_screens ] && bench=(--bench build/bench_screens)

# PUPPETEER_SKIP_DOWNLOAD: puppeteer-core downloads nothing anyway; this keeps it so for any
# package that might.
if [ ! -d tests/web/node_modules/puppeteer-core ]; then
  (cd tests/web && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
fi
node tests/web/web_test.mjs --site build-web/site --runner build/pellowmarn-headless \
  --out out/web-test --chromium "$chromium" "${bench[@]}"
