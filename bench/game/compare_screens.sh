#!/usr/bin/env bash
# compare_screens.sh -- two sets of shots from bench/game/screens.sh, shot by
# shot (by file name): the number of pixels that differ (ImageMagick's AE,
# exact: no fuzz). A shot that one set lacks, or of another size, differs.
#
# Usage: bench/game/compare_screens.sh DIR_A DIR_B
#   DIFF_DIR=dir   also writes, for each shot that differs, a picture of where
#                  (compare's red-on-faded overlay) as dir/NAME.png
# Prints "NAME AE" a line per shot, then a summary; exits 0 when every shot
# is identical, 1 when any differs, 2 on a usage error.
set -euo pipefail
[ $# -eq 2 ] && [ -d "$1" ] && [ -d "$2" ] || { echo "usage: $0 DIR_A DIR_B (two folders of shots)" >&2; exit 2; }
command -v compare >/dev/null || { echo "compare_screens: ImageMagick's compare is missing" >&2; exit 2; }
a=$1 b=$2
[ -z "${DIFF_DIR:-}" ] || mkdir -p "$DIFF_DIR"

names=$( { (cd "$a" && ls -- *.png 2>/dev/null) || true; (cd "$b" && ls -- *.png 2>/dev/null) || true; } | sort -u)
[ -n "$names" ] || { echo "compare_screens: no shots (*.png) in $a or $b" >&2; exit 2; }

shots=0 differ=0
while IFS= read -r name; do
  shots=$(( shots + 1 ))
  if [ ! -f "$a/$name" ] || [ ! -f "$b/$name" ]; then
    echo "${name%.png} missing in $([ -f "$a/$name" ] && echo "$b" || echo "$a")"
    differ=$(( differ + 1 ))
    continue
  fi
  # compare takes pictures of other sizes for a search of one in the other
  # (AE 0 when the smaller is found): the sizes are checked first.
  size_a=$(identify -format '%wx%h' "$a/$name" 2>/dev/null) || size_a="unreadable"
  size_b=$(identify -format '%wx%h' "$b/$name" 2>/dev/null) || size_b="unreadable"
  if [ "$size_a" != "$size_b" ]; then
    echo "${name%.png} not comparable: $size_a against $size_b"
    differ=$(( differ + 1 ))
    continue
  fi
  # compare exits 1 when the pictures differ and 2 on trouble; AE is the
  # first word it writes either way.
  rc=0
  out=$(compare -metric AE "$a/$name" "$b/$name" null: 2>&1) || rc=$?
  ae=${out%% *}
  if [ "$rc" -eq 0 ] && [ "$ae" = 0 ]; then
    echo "${name%.png} 0"
  elif [ "$rc" -le 1 ] && [[ "$ae" =~ ^[0-9.e+]+$ ]]; then
    echo "${name%.png} $ae"
    differ=$(( differ + 1 ))
    [ -z "${DIFF_DIR:-}" ] || compare "$a/$name" "$b/$name" "$DIFF_DIR/$name" 2>/dev/null || true
  else
    echo "${name%.png} not comparable: $out"
    differ=$(( differ + 1 ))
  fi
done <<<"$names"

if [ "$differ" -eq 0 ]; then
  echo "compare_screens: all $shots shots identical"
else
  echo "compare_screens: $differ of $shots shots differ"
  exit 1
fi
