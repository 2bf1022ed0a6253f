#!/usr/bin/env bash
# Saves screenshots of the articles register in a real X server (Xvfb, 1366 x 768, the
# production computers' touch screen): the register window on the 22 demo articles and
# the card of its first article.
#   scripts/screenshot-registers.sh [out-folder]     (default: build/screenshots)
# Built and run by scripts/screens-under-xvfb.sh (build folder KUPON_BUILD_DIR, default
# ./build).
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${KUPON_BUILD_DIR:-$ROOT/build}"
exec bash "$ROOT/scripts/screens-under-xvfb.sh" registers_screens "${1:-$BUILD/screenshots}" \
  registers-articles.png registers-article-card.png
