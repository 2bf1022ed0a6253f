#!/usr/bin/env bash
# Saves screenshots of the ticket screens in a real X server (Xvfb, 1366 x 768, the
# production computers' touch screen): the list of "S" tickets, the compact card and the
# ticket card of an "S" and of a "Z" ticket, the "S" card with its quantity keypad in
# use and the article picker it opens.
#   scripts/screenshot-ticketcard.sh [out-folder]     (default: build/screenshots)
# Built and run by scripts/screens-under-xvfb.sh (build folder KUPON_BUILD_DIR, default
# ./build).
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${KUPON_BUILD_DIR:-$ROOT/build}"
exec bash "$ROOT/scripts/screens-under-xvfb.sh" ticketcard_screens "${1:-$BUILD/screenshots}" \
  kind-list-S.png compact-card-S.png compact-card-Z.png card-S.png card-S-keypad.png picker-articles.png card-Z.png
