#!/usr/bin/env bash
# Starts the main program KUPON1 in a real X server (Xvfb) on a demo data folder and
# saves two screenshots of its main window: change mode (shift, machine and order
# panel) and ticket-entry mode (after a click on "KUPONI - UPIS U KUPONE").
#   scripts/screenshot-kupon1.sh [out-folder]     (default: build/screenshots)
# A click a busy machine loses is given again: the click waits until the window has
# settled (two equal pictures in a row), and while the window still shows change mode
# after a wait it is clicked again, a bounded number of times. KUPON_SHOT_LOSE_CLICKS=N
# sends the first N clicks to an empty corner instead (the test of that retry).
# Uses the build folder KUPON_BUILD_DIR (default ./build) and builds KUPON1 there when
# it is missing. The demo data folder is made anew below the output folder.
# Needs xvfb-run, ImageMagick (import, convert) and libXtst (the click); installs them.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${KUPON_BUILD_DIR:-$ROOT/build}"
OUT="$(mkdir -p "${1:-$BUILD/screenshots}" && cd "${1:-$BUILD/screenshots}" && pwd)"
DEMO="$OUT/demo"

bash "$ROOT/scripts/deps.sh" --screenshots
for tool in xvfb-run import /usr/bin/convert /usr/bin/python3; do
  command -v "$tool" >/dev/null || { echo "missing: $tool (apt-get install xvfb imagemagick)" >&2; exit 1; }
done
cmake -S "$ROOT" -B "$BUILD" >/dev/null
cmake --build "$BUILD" -j "$(nproc)" --target KUPON1 reportengine

# A fresh demo folder (make-demo.sh generates the demo database with a headless first
# start); a second headless start forms the shift table and ends with KRAJ, so the
# windowed start opens straight on the main window.
rm -rf "$DEMO"
bash "$ROOT/scripts/make-demo.sh" "$BUILD" "$DEMO" >/dev/null
printf 'dialog LOC | KUPON*\npress KRAJ\n' > "$OUT/second.script"
(cd "$DEMO" && KUPON_GUI_LOG="$OUT/second.log" ./KUPON1 --gui-script "$OUT/second.script")

# Clicks through the X test extension and finds a colour in a screenshot.
cat > "$OUT/xclick.py" <<'PY'
import ctypes, subprocess, sys

x11 = ctypes.CDLL("libX11.so.6")
xtst = ctypes.CDLL("libXtst.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XFlush.argtypes = [ctypes.c_void_p]
x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int, ctypes.c_ulong]
xtst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]


def box_of_colour(png, rgb):
    """Bounding box (x0, y0, x1, y1) of the pixels of one colour, or None."""
    ppm = subprocess.run(["/usr/bin/convert", png, "ppm:-"], check=True, capture_output=True).stdout
    magic, w, h, maxval, data = ppm.split(maxsplit=4)
    w, h = int(w), int(h)
    target = bytes(rgb)
    xs, ys = [], []
    for i in range(0, w * h * 3, 3):
        if data[i:i + 3] == target:
            xs.append((i // 3) % w)
            ys.append((i // 3) // w)
    return (min(xs), min(ys), max(xs), max(ys)) if xs else None


def click(x, y):
    d = x11.XOpenDisplay(None)
    if not d:
        sys.exit("no X display")
    xtst.XTestFakeMotionEvent(d, -1, x, y, 0)
    xtst.XTestFakeButtonEvent(d, 1, 1, 0)
    xtst.XTestFakeButtonEvent(d, 1, 0, 0)
    x11.XFlush(d)
    x11.XCloseDisplay(d)


def move(x, y):
    d = x11.XOpenDisplay(None)
    if not d:
        sys.exit("no X display")
    xtst.XTestFakeMotionEvent(d, -1, x, y, 0)
    x11.XFlush(d)
    x11.XCloseDisplay(d)


# The mode buttons are the window's only wine-red (100, 30, 50) area.
#   find FILE: exit 0 when it is on the screenshot (the window is up);
#   gone FILE: exit 0 when the window is up and the red of SMENA 2/3 is not (the panel
#   is hidden); (208, 82, 92) is shown darkened to (205, 71, 82), so its white caption reads;
#   click FILE: click on the left part of the wine red, the ticket-entry button (its
#   arrow is the right fifth); the pointer then leaves for the empty bottom-left corner,
#   so no hover or tooltip shows in the next picture;
#   miss FILE: the same click given to that corner (a click lost on the way).
mode, png = sys.argv[1], sys.argv[2]
box = box_of_colour(png, [100, 30, 50])
if mode == "gone":
    # The window is still there (its wine red) and the panel is not.
    sys.exit(0 if box and not box_of_colour(png, [205, 71, 82]) else 1)
if not box:
    sys.exit("the ticket-entry button was not found in " + png)
if mode in ("click", "miss"):
    x0, y0, x1, y1 = box
    if mode == "click":
        click(x0 + (x1 - x0) // 4, (y0 + y1) // 2)
    else:
        click(2, 766)
    move(2, 766)
PY

cat > "$OUT/session.sh" <<'SH'
set -euo pipefail
OUT="$1"
ROOT="${ROOT:?}"
cd "$OUT/demo"
./KUPON1 > "$OUT/kupon1.out" 2>&1 &
PID=$!
trap 'kill $PID 2>/dev/null || true' EXIT
# shot NAME MODE [BEFORE]: screenshots until xclick.py MODE accepts one that is a whole
# screen, not blank and not the picture BEFORE (at most two minutes).
shot() {
  for _ in $(seq 120); do
    import -window root "$OUT/$1"
    if /usr/bin/python3 "$OUT/xclick.py" "$2" "$OUT/$1" 2>/dev/null \
       && bash "$ROOT/scripts/check-shots.sh" -s 1366x768 ${3:+"$3"} "$OUT/$1" 2>/dev/null; then
      return 0
    fi
    sleep 1
  done
  echo "the screen never showed what $1 needs" >&2
  return 1
}
# settle NAME: screenshots until two in a row are the same picture (the window has
# stopped drawing; at most two minutes).
settle() {
  for _ in $(seq 120); do
    import -window root "$OUT/settle.png"
    if cmp -s "$OUT/$1" "$OUT/settle.png"; then rm -f "$OUT/settle.png"; return 0; fi
    mv "$OUT/settle.png" "$OUT/$1"
    sleep 1
  done
  echo "the screen never settled for $1" >&2
  return 1
}
shot kupon1-change-mode.png find
settle kupon1-change-mode.png
/usr/bin/python3 "$OUT/xclick.py" find "$OUT/kupon1-change-mode.png"
# Up to five clicks, each given on the button of the latest picture that shows change
# mode, and followed by 40 seconds of pictures for ticket-entry mode. A click handled
# late toggles the mode twice at worst, and the next round sees change mode again.
lose="${KUPON_SHOT_LOSE_CLICKS:-0}"
cp "$OUT/kupon1-change-mode.png" "$OUT/click-on.png"
for try in 1 2 3 4 5; do
  how=click
  if (( try <= lose )); then how=miss; fi
  /usr/bin/python3 "$OUT/xclick.py" "$how" "$OUT/click-on.png"
  until_s=$((SECONDS + 40))
  while (( SECONDS < until_s )); do
    import -window root "$OUT/kupon1-ticket-entry-mode.png"
    if /usr/bin/python3 "$OUT/xclick.py" gone "$OUT/kupon1-ticket-entry-mode.png" 2>/dev/null \
       && bash "$ROOT/scripts/check-shots.sh" -s 1366x768 "$OUT/kupon1-change-mode.png" \
            "$OUT/kupon1-ticket-entry-mode.png" 2>/dev/null; then
      echo "ticket-entry mode after click $try" >> "$OUT/clicks.log"
      rm -f "$OUT/click-on.png"
      exit 0
    fi
    sleep 1
  done
  echo "click $try was not taken" >> "$OUT/clicks.log"
  mv "$OUT/kupon1-ticket-entry-mode.png" "$OUT/click-on.png"
  /usr/bin/python3 "$OUT/xclick.py" find "$OUT/click-on.png"
done
echo "ticket-entry mode never showed after five clicks" >&2
exit 1
SH
rm -f "$OUT"/kupon1-*.png "$OUT/clicks.log"
ROOT="$ROOT" QT_QPA_PLATFORM=xcb timeout 600 xvfb-run -a -s "-screen 0 1366x768x24" bash "$OUT/session.sh" "$OUT"
for shot in "$OUT/kupon1-change-mode.png" "$OUT/kupon1-ticket-entry-mode.png"; do
  [[ -s "$shot" ]] || { echo "no screenshot was written: $shot" >&2; exit 1; }
done
bash "$ROOT/scripts/check-shots.sh" -s 1366x768 "$OUT/kupon1-change-mode.png" "$OUT/kupon1-ticket-entry-mode.png"
echo "$OUT/kupon1-change-mode.png"
echo "$OUT/kupon1-ticket-entry-mode.png"
