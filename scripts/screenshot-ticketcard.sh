#!/usr/bin/env bash
# Saves screenshots of the ticket screens in a real X server (Xvfb, 1366 x 768, the
# production computers' touch screen): the list of "S" tickets, the ticket card of an
# "S" and of a "Z" ticket, and the "S" card with its quantity keypad in use.
#   scripts/screenshot-ticketcard.sh [out-folder]     (default: build/screenshots)
# Uses the build folder KUPON_BUILD_DIR (default ./build) and builds the screenshot
# program ticketcard_screens there. A small data folder is made below the output folder.
# Needs xvfb-run (installs it).
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${KUPON_BUILD_DIR:-$ROOT/build}"
OUT="$(mkdir -p "${1:-$BUILD/screenshots}" && cd "${1:-$BUILD/screenshots}" && pwd)"

bash "$ROOT/scripts/deps.sh" --screenshots
command -v xvfb-run >/dev/null || { echo "missing: xvfb-run (apt-get install xvfb)" >&2; exit 1; }
if [[ ! -f "$BUILD/CMakeCache.txt" ]]; then
  cmake -S "$ROOT" -B "$BUILD" >/dev/null
fi
cmake --build "$BUILD" -j "$(nproc)" --target ticketcard_screens >/dev/null

rm -f "$OUT"/kind-list-S.png "$OUT"/card-S.png "$OUT"/card-Z.png "$OUT"/card-S-keypad.png
QT_QPA_PLATFORM=xcb timeout 120 xvfb-run -a -s "-screen 0 1366x768x24" \
  "$BUILD/bin/ticketcard_screens" "$OUT"
for shot in kind-list-S.png card-S.png card-S-keypad.png card-Z.png; do
  [[ -s "$OUT/$shot" ]] || { echo "no screenshot was written: $OUT/$shot" >&2; exit 1; }
done
