#!/usr/bin/env bash
# The desktop package, tested as a family would use it:
#   1. builds the player and the pack in build/ and makes the Debian package with cpack;
#   2. runs lintian on it (an error fails the test; the warnings are shown);
#   3. installs it: with dpkg -i when run as root in CI (CI=true) or with --system, and removes it
#      again at the end; otherwise unpacks it into a scratch root, after checking that its
#      dependencies are installed;
#   4. starts the installed /usr/games/pellowmarn under Xvfb with --quit-after and --events, with a
#      fresh home, and checks that the start screen was reached on the installed pack and that the
#      settings went to the user's config folder.
# Usage: tools/test-package.sh [--system]. Says "skipped: ..." and exits 0 when its tools are missing.
set -euo pipefail
cd "$(dirname "$0")/.."

system=false
[ "${1:-}" = "--system" ] && system=true
[ "${CI:-}" = "true" ] && [ "$(id -u)" -eq 0 ] && system=true

missing=()
for tool in cmake cpack ninja dpkg-deb dpkg-shlibdeps lintian xvfb-run Xvfb; do
  command -v "$tool" >/dev/null || missing+=("$tool")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "skipped: the package test needs ${missing[*]} (tools/install-deps.sh installs them)"
  exit 0
fi
if $system && [ "$(id -u)" -ne 0 ]; then
  echo "skipped: installing the package with dpkg -i needs root"
  exit 0
fi

jobs=$(nproc 2>/dev/null || echo 2)
[ "$jobs" -gt 6 ] && jobs=6
build=build
start=$SECONDS

echo "== package: building the player and the pack in $build/"
[ -f $build/CMakeCache.txt ] || cmake -S . -B $build -G Ninja -DPM_WERROR=ON >/dev/null
cmake --build $build -j "$jobs" --target pellowmarn assets desktop_package_files
out=$build/package
rm -rf "$out"
mkdir -p "$out"
(cd $build && cpack -G DEB -B "$PWD/package" >package/cpack.log) || {
  cat $out/cpack.log >&2
  exit 1
}
deb=$(ls $out/pellowmarn_*.deb)
echo "== package: $deb ($(du -k "$deb" | cut -f1) KiB)"
dpkg-deb --info "$deb" | sed -n '/Package:/,$p'
listing=$out/contents.txt
dpkg-deb --contents "$deb" >"$listing"
for path in ./usr/games/pellowmarn ./usr/share/games/pellowmarn/assets/.assetgen-index \
  ./usr/share/games/pellowmarn/assets/Zeve.ttf ./usr/share/applications/pellowmarn.desktop \
  ./usr/share/icons/hicolor/256x256/apps/pellowmarn.png ./usr/share/icons/hicolor/16x16/apps/pellowmarn.png \
  ./usr/share/man/man6/pellowmarn.6.gz ./usr/share/doc/pellowmarn/copyright \
  ./usr/share/doc/pellowmarn/changelog.gz; do
  grep -q " $path\( ->\|$\)" "$listing" || { echo "FAILED: the package lacks $path" >&2; exit 1; }
done

echo "== package: lintian"
lintian_out=$out/lintian.txt
status=0
lintian --fail-on error --display-info "$deb" >"$lintian_out" 2>&1 || status=$?
cat "$lintian_out"
if [ $status -ne 0 ] || grep -q '^E: ' "$lintian_out"; then
  echo "FAILED: lintian reports errors" >&2
  exit 1
fi
echo "lintian: no errors, $(grep -c '^W: ' "$lintian_out" || true) warnings"

scratch=$(mktemp -d)
cleanup() {
  if $system && dpkg-query -W -f='${Status}' pellowmarn 2>/dev/null | grep -q "ok installed"; then
    dpkg -r pellowmarn >/dev/null
  fi
  rm -rf "$scratch"
}
trap cleanup EXIT

if $system; then
  echo "== package: dpkg -i"
  dpkg -i "$deb"
  root=""
else
  echo "== package: unpacked into a scratch root (run as root with CI=true or --system for dpkg -i)"
  depends=$(dpkg-deb -f "$deb" Depends)
  dpkg-checkbuilddeps -d "$depends" /dev/null 2>"$scratch/deps" || {
    echo "FAILED: the package's dependencies are not installed:" >&2
    sed 's/Unmet build dependencies/Unmet dependencies/' "$scratch/deps" >&2
    exit 1
  }
  root=$scratch/root
  dpkg-deb -x "$deb" "$root"
  # The installed dependencies stand in for themselves: the font the pack links to.
  ln -s /usr/share/fonts "$root/usr/share/fonts"
fi
player=$root/usr/games/pellowmarn
[ -x "$player" ] || { echo "FAILED: $player is not installed" >&2; exit 1; }
font=$root/usr/share/games/pellowmarn/assets/Zeve.ttf
[ -f "$font" ] || { echo "FAILED: the pack's font $font does not lead to a font" >&2; exit 1; }

echo "== package: $player under Xvfb"
home=$scratch/home
mkdir -p "$home"
events=$scratch/events.jsonl
log=$scratch/player.log
# From a directory that holds no pack, with a home of its own: the installed pack and the user's
# config folder are the only ones the player can take.
(cd "$scratch" && env -u XDG_CONFIG_HOME -u WAYLAND_DISPLAY HOME="$home" SDL_VIDEODRIVER=x11 \
  SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1280x1024x24" \
  "$player" --seed 5 --no-analytics --quit-after 10 --events "$events") >"$log" 2>&1 || {
  cat "$log" >&2
  echo "FAILED: the installed player did not run to its end" >&2
  exit 1
}
fail() {
  echo "FAILED: $1" >&2
  tail -n 20 "$log" >&2
  exit 1
}
grep -q '"ev":"scene","name":"StartScreen"' "$events" || fail "the start screen was not reached"
grep -q "assets $root/usr/share/games/pellowmarn/assets" "$log" ||
  fail "the player did not take the installed pack"
grep -Eq '"ev":"log".*(image not found|font not found|particle file not found)' "$events" &&
  fail "the installed pack lacks files the start screen needs"
[ -d "$home/.config/pellowmarn" ] || fail "no settings folder in ~/.config/pellowmarn"
echo "installed player: $(grep -o '"ev":"scene","name":"[A-Za-z_]*"' "$events" | cut -d'"' -f8 |
  tr '\n' ' ')reached, pack $root/usr/share/games/pellowmarn/assets, settings in ~/.config/pellowmarn"
echo "== package: passed in $((SECONDS - start)) s"
