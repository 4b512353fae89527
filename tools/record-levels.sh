#!/usr/bin/env bash
# Records every level with the headless runner: the event log (with scene dumps) and shots at a few
# moments of its build and play-through, at 1024x768 and 1920x1080, into OUT_DIR. Two records of
# the same seed are byte-identical, so a change meant to leave the levels as they were is checked
# with `cmp` over two records:
#
#   tools/record-levels.sh build /tmp/before   # (on the old tree)
#   tools/record-levels.sh build /tmp/after
#   tools/record-levels.sh --compare /tmp/before /tmp/after
#
# RUNNER=PROGRAM records with another runner (a saved copy of the old one) on BUILD_DIR's assets.
set -euo pipefail

if [[ "${1:-}" == "--compare" ]]; then
  [[ $# -eq 3 ]] || { echo "usage: $0 --compare BEFORE_DIR AFTER_DIR" >&2; exit 2; }
  status=0 files=0
  while IFS= read -r f; do
    files=$((files + 1))
    cmp -s "$2/$f" "$3/$f" 2>/dev/null || { echo "differs: $f"; status=1; }
  done < <(cd "$2" && find . -type f | sort)
  diff -q <(cd "$2" && find . -type f | sort) <(cd "$3" && find . -type f | sort) || status=1
  ((status == 0)) && echo "identical: $files files"
  exit $status
fi

[[ $# -eq 2 ]] || { echo "usage: $0 BUILD_DIR OUT_DIR | --compare BEFORE_DIR AFTER_DIR" >&2; exit 2; }
build="$(realpath "$1")"
runner="$(realpath "${RUNNER:-$build/pellowmarn-headless}")"
mkdir -p "$2"
out="$(realpath "$2")"
levels=(Phase1_Wakeup Phase2_Egg Phase3_Farming Phase4_SheepHairCut Phase5 Phase6_fruitCollection
        Phase7_Mango Phase8_CowMilk Phase9_Wood Phase10_HourseFeed Phase11_Cat Phase12_Car
        Phase13_Wash Phase14_GoodNight)
failed=0
for size in 1024x768 1920x1080; do
  for level in "${levels[@]}"; do
    dir="$out/$size/$level"
    mkdir -p "$dir"
    # The shots are named relative to the record's folder: their event names no other path.
    if ! (cd "$dir" &&
      printf '%s\n' "goto $level" "wait 0.1" "shot a.png" "dump" "wait 1.5" "shot b.png" "wait 4" \
        "shot c.png" "dump" "autoplay" "shot d.png" "dump" |
      "$runner" --render --seed 7 --size "$size" --no-analytics --assets "$build/assets" \
        --script - --events events.jsonl >stdout.txt 2>&1); then
      echo "$size $level: the runner failed (see $dir/stdout.txt)" >&2
      failed=1
    fi
  done
done
echo "recorded ${#levels[@]} levels at 2 sizes in $out"
exit $failed
