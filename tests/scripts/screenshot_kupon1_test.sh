#!/usr/bin/env bash
# The main window's screenshot script reaches ticket-entry mode although its first click
# is lost: the click is given again, and both pictures are written and checked.
# Needs what the script needs (Xvfb, ImageMagick); takes about two minutes.
#   bash tests/scripts/screenshot_kupon1_test.sh
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
OUT="$(mktemp -d)"
trap 'rm -rf "$OUT"' EXIT
KUPON_SHOT_LOSE_CLICKS=1 bash "$ROOT/scripts/screenshot-kupon1.sh" "$OUT" >"$OUT/run.log" 2>&1 \
  || { tail -n 20 "$OUT/run.log" >&2; echo "FAIL: the script gave up after a lost click" >&2; exit 1; }
grep -qx "click 1 was not taken" "$OUT/clicks.log" || { echo "FAIL: the first click was not lost" >&2; exit 1; }
grep -qx "ticket-entry mode after click 2" "$OUT/clicks.log" \
  || { cat "$OUT/clicks.log" >&2; echo "FAIL: the second click did not bring ticket-entry mode" >&2; exit 1; }
bash "$ROOT/scripts/check-shots.sh" -s 1366x768 "$OUT/kupon1-change-mode.png" "$OUT/kupon1-ticket-entry-mode.png"
echo "PASS"
