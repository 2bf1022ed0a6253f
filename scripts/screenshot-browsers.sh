#!/usr/bin/env bash
# Saves screenshots of the administrator's ticket browsers and of the machines register
# in a real X server (Xvfb, 1366 x 768, the production computers' touch screen): the
# archive browser on a demo year, one list of it in the shift-machine browser, its
# ticket card, the machines register window, the machine card and the report preview of
# the register's printed list.
#   scripts/screenshot-browsers.sh [out-folder]     (default: build/screenshots)
# Built and run by scripts/screens-under-xvfb.sh (build folder KUPON_BUILD_DIR, default
# ./build).
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${KUPON_BUILD_DIR:-$ROOT/build}"
exec bash "$ROOT/scripts/screens-under-xvfb.sh" browsers_screens "${1:-$BUILD/screenshots}" \
  browsers-archive.png browsers-shift.png browsers-ticket-card.png machines-register.png machines-card.png report-preview.png
