#!/usr/bin/env bash
# Saves screenshots of the administrator's ticket browsers and of the machines register
# in a real X server (Xvfb, 1366 x 768, the production computers' touch screen): the
# archive browser on a demo year, one list of it in the shift-machine browser, its
# ticket card, the machines register window and the machine card.
#   scripts/screenshot-browsers.sh [out-folder]     (default: build/screenshots)
# Uses the build folder KUPON_BUILD_DIR (default ./build) and builds the screenshot
# program browsers_screens there. A demo data folder is made below the output folder.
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
cmake --build "$BUILD" -j "$(nproc)" --target browsers_screens >/dev/null

SHOTS=(browsers-archive.png browsers-shift.png browsers-ticket-card.png machines-register.png machines-card.png)
for shot in "${SHOTS[@]}"; do rm -f "$OUT/$shot"; done
QT_QPA_PLATFORM=xcb timeout 180 xvfb-run -a -s "-screen 0 1366x768x24" \
  "$BUILD/bin/browsers_screens" "$OUT"
for shot in "${SHOTS[@]}"; do
  [[ -s "$OUT/$shot" ]] || { echo "no screenshot was written: $OUT/$shot" >&2; exit 1; }
done
