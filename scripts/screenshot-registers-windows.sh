#!/usr/bin/env bash
# Saves screenshots of the workers, work-order and downtime-reason register windows in a
# real X server (Xvfb, 1366 x 768, the production computers' touch screen), each on its
# demo rows.
#   scripts/screenshot-registers-windows.sh [out-folder]     (default: build/screenshots)
# Built and run by scripts/screens-under-xvfb.sh (build folder KUPON_BUILD_DIR, default
# ./build).
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${KUPON_BUILD_DIR:-$ROOT/build}"
exec bash "$ROOT/scripts/screens-under-xvfb.sh" registers_windows_screens "${1:-$BUILD/screenshots}" \
  registers-workers.png registers-orders.png registers-downtime.png
