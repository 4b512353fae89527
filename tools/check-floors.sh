#!/usr/bin/env bash
# Checks that every include of the project's own headers follows the floors of the README's layout:
# a file may include its own floor and the floors below it, never one above. With --format it also
# checks that clang-format has nothing to change.
#   tools/check-floors.sh [--format] [ROOT]     (ROOT defaults to the repository)
# Prints each offending include as "file:line: includes X (floor F may include: ...)" and exits 1.
set -euo pipefail

format=0
if [ "${1:-}" = "--format" ]; then
  format=1
  shift
fi
root=${1:-"$(dirname "$0")/.."}
cd "$root"

# The floors, most specific first: a file belongs to the first row whose folder holds it. A row's
# list names what its files may include; "SELF" is the file's own header pair, for the levels, which
# include no other level.
rules=(
  "engine/|engine/"
  "app/|engine/ app/"
  "widgets/|engine/ app/ widgets/"
  "menus/|engine/ app/ widgets/ menus/"
  "levels/autoplay/|engine/ levels/autoplay/"
  "levels/|engine/ app/ widgets/ levels/farm_scene.h SELF"
  "game/|engine/ app/ widgets/ menus/ levels/ game/"
  "examples/|engine/ examples/"
  "platform/common/|engine/ platform/common/"
  "platform/headless/|engine/ app/host_bridge.h game/game_install.h examples/ platform/common/ platform/headless/"
  "platform/desktop/|engine/ app/host_bridge.h game/game_install.h examples/ platform/common/ platform/desktop/"
  "platform/android/|engine/ app/host_bridge.h game/game_install.h platform/common/ platform/android/"
  "platform/web/|engine/ app/host_bridge.h game/game_install.h examples/ platform/common/ platform/web/"
)
# Folders whose includes are the project's own: a quoted include naming one of them is checked.
own='^(engine|app|widgets|menus|levels|game|examples|platform)/'

# One pass over every include line: "file:line:target".
report=$(find engine app widgets menus levels game examples platform \( -name '*.h' -o -name '*.cpp' \) |
  sort | xargs grep -n '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' |
  sed -E 's/^([^:]+):([0-9]+):[^"]*"([^"]+)".*/\1:\2:\3/' |
  awk -F: -v own="$own" -v rules="$(printf '%s\n' "${rules[@]}")" '
    BEGIN {
      n = split(rules, rows, "\n")
      for (i = 1; i <= n; i++) { split(rows[i], cell, "|"); folder[i] = cell[1]; allow[i] = cell[2] }
    }
    $3 ~ own {
      file = $1; target = $3; row = 0
      for (i = 1; i <= n; i++) if (index(file, folder[i]) == 1) { row = i; break }
      if (!row) next
      self = file; sub(/\.[^.\/]*$/, ".h", self)
      ok = 0; m = split(allow[row], prefixes, " ")
      for (j = 1; j <= m && !ok; j++) {
        if (prefixes[j] == "SELF") ok = (target == self)
        else ok = (index(target, prefixes[j]) == 1)
      }
      if (!ok) printf "%s:%s: includes %s (%s may include: %s)\n", file, $2, target, folder[row], allow[row]
    }')
failures=0
if [ -n "$report" ]; then
  echo "$report"
  failures=$(wc -l <<<"$report")
fi

# Every source of a floor is in its library's list (the nearest CMakeLists.txt above it): a file
# left out would be built by nobody.
for lists in engine/CMakeLists.txt app/CMakeLists.txt widgets/CMakeLists.txt menus/CMakeLists.txt \
             levels/CMakeLists.txt levels/autoplay/CMakeLists.txt game/CMakeLists.txt; do
  dir=$(dirname "$lists")
  while IFS= read -r source; do
    rel=${source#"$dir"/}
    if ! grep -qE "^[[:space:]]*$rel([[:space:])]|$)" "$lists"; then
      echo "$source: not listed in $lists"
      failures=$((failures + 1))
    fi
  done < <(find "$dir" -name '*.cpp' | grep -v "^$dir/autoplay/" | sort)
done

if [ $format -eq 1 ]; then
  if ! find engine app widgets menus levels game examples platform tests bench fuzz shared assets \
          \( -name '*.h' -o -name '*.cpp' \) -print0 2>/dev/null |
       xargs -0 clang-format --dry-run -Werror; then
    echo "clang-format: the files above need formatting (clang-format -i FILE)"
    failures=$((failures + 1))
  fi
fi

if [ $failures -gt 0 ]; then
  echo "check-floors: $failures problem(s)"
  exit 1
fi
echo "check-floors: every include follows the floors"
