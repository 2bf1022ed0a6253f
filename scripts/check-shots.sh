#!/usr/bin/env bash
# check-shots.sh [-s WIDTHxHEIGHT] FILE...: fails unless every FILE is a picture (of that
# size when given) that shows more than one colour (not a blank or black screen), and no
# two of them show the same picture (a screen that never changed).
# Needs ImageMagick's identify.
set -euo pipefail
SIZE=""
if [[ "${1:-}" == "-s" ]]; then SIZE="$2"; shift 2; fi
declare -A seen=()
for f in "$@"; do
  info="$(identify -format '%w %h %k %#\n' "$f" 2>/dev/null | head -n 1)" \
    || { echo "not a picture: $f" >&2; exit 1; }
  read -r w h colours signature <<<"$info"
  if [[ -n "$SIZE" && "${w}x${h}" != "$SIZE" ]]; then
    echo "the picture $f is ${w}x${h}, not $SIZE" >&2; exit 1
  fi
  if (( colours < 2 )); then echo "the picture $f is blank" >&2; exit 1; fi
  if [[ -n "${seen[$signature]:-}" ]]; then
    echo "the pictures ${seen[$signature]} and $f show the same screen" >&2; exit 1
  fi
  seen[$signature]="$f"
done
