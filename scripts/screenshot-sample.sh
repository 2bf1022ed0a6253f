#!/usr/bin/env bash
# Shows the GUI pack's sample screen in a real X server (Xvfb) and saves the window
# as a PNG, so anyone can look at the real window without a display.
#   scripts/screenshot-sample.sh [out.png]      (default: build/gui-sample.png)
# Beside it, in a folder "boxes": a message box, a question, the password prompt, a
# question taller than the screen, the manual's reading window and an open menu.
# Uses the sample program of the build folder (KUPON_BUILD_DIR, default ./build) and
# builds it there when it is missing.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${KUPON_BUILD_DIR:-$ROOT/build}"
OUT="${1:-$BUILD/gui-sample.png}"
PROG="$BUILD/bin/gui_sample"

bash "$ROOT/scripts/deps.sh" --screenshots
if [[ ! -x "$PROG" ]]; then
  cmake -S "$ROOT" -B "$BUILD" >/dev/null
  cmake --build "$BUILD" -j "$(nproc)" --target gui_sample
fi
command -v xvfb-run >/dev/null || { echo "xvfb-run is missing (apt-get install xvfb)" >&2; exit 1; }

mkdir -p "$(dirname "$OUT")"
rm -f "$OUT"
# The program saves its own window once it is shown and ends; a real X server (not
# the offscreen platform) so fonts and window decorations are those of X11.
QT_QPA_PLATFORM=xcb timeout 60 xvfb-run -a -s "-screen 0 1366x768x24" "$PROG" --screenshot "$OUT"
[[ -s "$OUT" ]] || { echo "no screenshot was written: $OUT" >&2; exit 1; }
echo "$OUT"
BOXES="$(dirname "$OUT")/boxes"
mkdir -p "$BOXES"
rm -f "$BOXES"/*.png
QT_QPA_PLATFORM=xcb timeout 60 xvfb-run -a -s "-screen 0 1366x768x24" "$PROG" --boxes "$BOXES"
shots=("$OUT")
for shot in box-message box-question box-password box-long text-manual menu-open; do
  [[ -s "$BOXES/$shot.png" ]] || { echo "no screenshot was written: $BOXES/$shot.png" >&2; exit 1; }
  shots+=("$BOXES/$shot.png")
done
bash "$ROOT/scripts/check-shots.sh" "${shots[@]}"
printf '%s\n' "${shots[@]:1}"
