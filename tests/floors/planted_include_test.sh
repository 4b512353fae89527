#!/usr/bin/env bash
# tools/check-floors.sh passes on the tree as it is and fails on each planted include that breaks a
# floor: one row per plant (the file it goes into, the include, the floor the message must name).
set -euo pipefail
src=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for d in engine app widgets menus levels game examples platform; do cp -r "$src/$d" "$work/$d"; done
mkdir -p "$work/tools" && cp "$src/tools/check-floors.sh" "$work/tools/"

"$work/tools/check-floors.sh" "$work" >/dev/null || { echo "FAIL: the clean tree does not pass"; exit 1; }

plants=(
  "engine/scene/node.cpp|app/screen.h|engine/"
  "app/kit/drag_drop.cpp|levels/Phase5.h|app/"
  "app/screen.cpp|menus/LevelScreen.h|app/"
  "widgets/XTLayer.cpp|menus/SettingPanal.h|widgets/"
  "levels/Phase5.cpp|menus/SettingPanal.h|levels/"
  "levels/Phase5.cpp|levels/Phase6_fruitCollection.h|levels/"
  "levels/autoplay/Phase5_autoplay.cpp|levels/Phase5.h|levels/autoplay/"
  "menus/LevelScreen.cpp|levels/Phase1_Wakeup.h|menus/"
  "platform/desktop/main.cpp|platform/headless/runner.h|platform/desktop/"
)
failed=0
for row in "${plants[@]}"; do
  IFS='|' read -r file include floor <<<"$row"
  cp "$src/$file" "$work/$file.orig"
  printf '#include "%s"\n' "$include" >>"$work/$file"
  if out=$("$work/tools/check-floors.sh" "$work" 2>&1); then
    echo "FAIL: $file including $include was not caught"
    failed=1
  elif ! grep -q "^$file:[0-9]*: includes $include ($floor may include" <<<"$out"; then
    echo "FAIL: $file including $include: unexpected report:"
    echo "$out"
    failed=1
  fi
  mv "$work/$file.orig" "$work/$file"
done
# A source file that no library lists is caught as well.
printf 'int unlisted = 0;\n' >"$work/levels/Unlisted.cpp"
if out=$("$work/tools/check-floors.sh" "$work" 2>&1) || ! grep -q "^levels/Unlisted.cpp: not listed in levels/CMakeLists.txt" <<<"$out"; then
  echo "FAIL: an unlisted source was not caught"
  failed=1
fi
rm "$work/levels/Unlisted.cpp"
[ $failed -eq 0 ] && echo "every planted include and the unlisted source were caught"
exit $failed
