#!/usr/bin/env bash
# Starts the transfer program KUPON1_prenos and the database chooser database_change in
# a real X server (Xvfb) and saves screenshots of their windows: the transfer program's
# main window, its folder configuration, its send dialog and the check list of R1 (opened
# by clicks on their buttons), and the chooser:
#   prenos-main-window.png, prenos-configuration.png, prenos-send.png,
#   prenos-check-list.png, database-change.png
#   scripts/screenshot-prenos.sh [out-folder]     (default: build/screenshots)
# Uses the build folder KUPON_BUILD_DIR (default ./build) and builds the two programs
# there. The program folder (an office tree with the data folders of R1 and R2) is made
# anew below the output folder.
# Needs xvfb-run, ImageMagick (import), xwininfo and libXtst (the clicks); installs them.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${KUPON_BUILD_DIR:-$ROOT/build}"
OUT="$(mkdir -p "${1:-$BUILD/screenshots}" && cd "${1:-$BUILD/screenshots}" && pwd)"
PROGRAM="$OUT/prenos"

bash "$ROOT/scripts/deps.sh" --screenshots
for tool in xvfb-run import xwininfo cmp; do
  command -v "$tool" >/dev/null || { echo "missing: $tool (apt-get install xvfb imagemagick x11-utils)" >&2; exit 1; }
done
cmake -S "$ROOT" -B "$BUILD" >/dev/null
cmake --build "$BUILD" -j "$(nproc)" --target KUPON1_prenos database_change

# The office tree is the program folder; the production computers R1 and R2 are local
# folders reached through the base library's path mapping.
rm -rf "$PROGRAM"
mkdir -p "$PROGRAM/FIRME/FIRMA-01/2001" "$PROGRAM/FIRME/FIRMA-02/2001" \
         "$OUT/r1/FIRME/FIRMA-01/2001" "$OUT/r2/FIRME/FIRMA-01/2001"
cp -f "$BUILD/bin/KUPON1_prenos" "$BUILD/bin/database_change" "$PROGRAM/"
touch "$PROGRAM/ADSNO"
printf '[PUTANJE]\r\n\\\\R1\\KUPON=%s\r\n\\\\R2\\KUPON=%s\r\n' "$OUT/r1" "$OUT/r2" > "$PROGRAM/OSNOVKA.INI"
printf '[FOLDER]\r\noffice_folder=%s\r\nR1_folder=\\\\R1\\KUPON\r\nR2_folder=\\\\R2\\KUPON\r\n' "$PROGRAM" \
  > "$PROGRAM/KUPON1_prenos.INI"

# Clicks at a point given as fractions of the width and height of the window whose name
# holds a title (X test extension).
cat > "$OUT/xclick-window.py" <<'PY'
import ctypes, re, subprocess, sys

title, fx, fy = sys.argv[1], float(sys.argv[2]), float(sys.argv[3])
# The window whose name holds the title (its first one, as the tree lists them).
tree = subprocess.run(["xwininfo", "-root", "-tree"], check=True, capture_output=True, text=True).stdout
ids = [line.split()[0] for line in tree.splitlines() if title in line and line.split()[0].startswith("0x")]
if not ids:
    sys.exit("no window " + title)
info = subprocess.run(["xwininfo", "-id", ids[0]], check=True, capture_output=True, text=True).stdout
value = lambda label: int(re.search(label + r":\s+(-?\d+)", info).group(1))
x = value("Absolute upper-left X") + int(value("Width") * fx)
y = value("Absolute upper-left Y") + int(value("Height") * fy)
x11 = ctypes.CDLL("libX11.so.6")
xtst = ctypes.CDLL("libXtst.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XFlush.argtypes = [ctypes.c_void_p]
xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int, ctypes.c_ulong]
xtst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
d = x11.XOpenDisplay(None)
if not d:
    sys.exit("no X display")
xtst.XTestFakeMotionEvent(d, -1, x, y, 0)
xtst.XTestFakeButtonEvent(d, 1, 1, 0)
xtst.XTestFakeButtonEvent(d, 1, 0, 0)
x11.XFlush(d)
PY

cat > "$OUT/session-prenos.sh" <<'SH'
set -euo pipefail
OUT="$1"
ROOT="${ROOT:?}"
PROGRAM="$OUT/prenos"
# wait_for TITLE: until a window of that title is mapped (at most two minutes).
wait_for() {
  for _ in $(seq 600); do
    if xwininfo -root -tree 2>/dev/null | grep -qF "$1"; then return 0; fi
    sleep 0.2
  done
  echo "no window \"$1\" was shown" >&2
  return 1
}
# settled FILE [BEFORE]: screenshots until two in a row are the same (the window has
# finished drawing), a whole screen, not blank and not the picture BEFORE (the screen
# changed); keeps the last. Fails when that never comes (about a minute).
settled() {
  import -window root "$OUT/$1.previous.png"
  for _ in $(seq 120); do
    sleep 0.5
    import -window root "$OUT/$1"
    if cmp -s "$OUT/$1" "$OUT/$1.previous.png" \
       && bash "$ROOT/scripts/check-shots.sh" -s 1366x768 ${2:+"$2"} "$OUT/$1" 2>/dev/null; then
      rm -f "$OUT/$1.previous.png"
      return 0
    fi
    cp "$OUT/$1" "$OUT/$1.previous.png"
  done
  rm -f "$OUT/$1.previous.png"
  echo "the screen never showed a finished new picture for $1" >&2
  return 1
}
# dialog FILE FY TITLE [FILE2]: the transfer program's main window, a click on the button
# at that height of the window, the dialog it opens (and the check list it opens).
dialog() {
  (cd "$PROGRAM" && exec ./KUPON1_prenos > "$OUT/KUPON1_prenos.out" 2>&1) &
  local pid=$!
  wait_for "KUPON1 prenos podataka"
  settled "$1.main.png"
  /usr/bin/python3 "$OUT/xclick-window.py" "KUPON1 prenos podataka" 0.4 "$2"
  wait_for "$3"
  settled "$1" "$OUT/$1.main.png"
  rm -f "$OUT/$1.main.png"
  # With a fourth argument: the check list of R1, from the mark of its row.
  if [[ -n "${4:-}" ]]; then
    /usr/bin/python3 "$OUT/xclick-window.py" "$3" 0.12 0.13
    wait_for "Šta se šalje"
    settled "$(basename "$4")" "$OUT/$1"
  fi
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}
dialog prenos-configuration.png 0.3 "Folderi za LAN-WIFI razmenu podataka"
dialog prenos-send.png 0.51 "Slanje podataka u KUPON" "$OUT/prenos-check-list.png"
# shot PROGRAM TITLE FILE: a program's first window.
shot() {
  (cd "$PROGRAM" && exec "./$1" > "$OUT/$1.out" 2>&1) &
  local pid=$!
  wait_for "$2"
  settled "$3"
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}
shot KUPON1_prenos "KUPON1 prenos podataka" prenos-main-window.png
shot database_change "DATABASE NA SERVERU" database-change.png
SH
rm -f "$OUT"/prenos-*.png "$OUT/database-change.png"
ROOT="$ROOT" QT_QPA_PLATFORM=xcb timeout 600 xvfb-run -a -s "-screen 0 1366x768x24" bash "$OUT/session-prenos.sh" "$OUT"
shots=("$OUT"/prenos-{main-window,configuration,send,check-list}.png "$OUT/database-change.png")
for shot in "${shots[@]}"; do
  [[ -s "$shot" ]] || { echo "no screenshot was written: $shot" >&2; exit 1; }
done
bash "$ROOT/scripts/check-shots.sh" -s 1366x768 "${shots[@]}"
printf '%s\n' "${shots[@]}"
