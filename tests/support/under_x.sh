#!/usr/bin/env bash
# Runs tests of real windows in a real X server of their own (Xvfb, 1366 x 768), with no window
# manager or under openbox, whose frames move a window's rows down and which gives the keyboard
# to the window on top:
#   under_x.sh <test program> none|openbox <gtest filter>
# Skipped (77) where Xvfb, or openbox when asked for, is missing.
set -euo pipefail
program="$1"
manager="$2"
filter="$3"
command -v Xvfb >/dev/null || { echo "Xvfb is missing: skipped"; exit 77; }
if [[ "$manager" == openbox ]] && ! command -v openbox >/dev/null; then
  echo "openbox is missing: skipped"
  exit 77
fi

work="$(mktemp -d)"
pids=()
finish() {
  for pid in "${pids[@]}"; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  rm -rf -- "$work"
}
trap finish EXIT

# The server writes the display number it chose once it takes connections.
mkfifo "$work/display"
Xvfb -displayfd 3 -screen 0 1366x768x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
pids+=("$!")
read -r number <"$work/display" || { echo "Xvfb did not start:"; cat "$work/xvfb.log"; exit 1; }
export DISPLAY=":$number"

if [[ "$manager" == openbox ]]; then
  # openbox runs its startup command once it manages the screen; the command's line tells so.
  mkfifo "$work/managing"
  openbox --sm-disable --startup "sh -c 'echo up > \"$work/managing\"'" >"$work/openbox.log" 2>&1 &
  pids+=("$!")
  read -r _ <"$work/managing" || { echo "openbox did not start:"; cat "$work/openbox.log"; exit 1; }
fi

QT_QPA_PLATFORM=xcb "$program" --gtest_brief=1 --gtest_filter="$filter"
