#!/usr/bin/env bash
# screens-under-xvfb.sh PROGRAM OUT SHOT...: builds the screenshot program PROGRAM in the
# build folder KUPON_BUILD_DIR (default ./build), runs it in a real X server (Xvfb,
# 1366 x 768, the production computers' touch screen) with the output folder OUT, and
# fails unless every named SHOT (a PNG file name) was written there, drawn (not blank)
# and different from the others.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${KUPON_BUILD_DIR:-$ROOT/build}"
PROGRAM="$1"
OUT="$(mkdir -p "$2" && cd "$2" && pwd)"
shift 2

bash "$ROOT/scripts/deps.sh" --screenshots
command -v xvfb-run >/dev/null || { echo "missing: xvfb-run (apt-get install xvfb)" >&2; exit 1; }
if [[ ! -f "$BUILD/CMakeCache.txt" ]]; then
  cmake -S "$ROOT" -B "$BUILD" >/dev/null
fi
cmake --build "$BUILD" -j "${KUPON_JOBS:-$(nproc)}" --target "$PROGRAM" >/dev/null

for shot in "$@"; do rm -f "$OUT/$shot"; done
QT_QPA_PLATFORM=xcb timeout 180 xvfb-run -a -s "-screen 0 1366x768x24" "$BUILD/bin/$PROGRAM" "$OUT"
shots=()
for shot in "$@"; do
  [[ -s "$OUT/$shot" ]] || { echo "no screenshot was written: $OUT/$shot" >&2; exit 1; }
  shots+=("$OUT/$shot")
done
# Each picture shows its own screen, drawn.
bash "$ROOT/scripts/check-shots.sh" "${shots[@]}"
printf '%s\n' "${shots[@]}"
