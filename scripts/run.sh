#!/usr/bin/env bash
# Builds the programs and starts the main program KUPON1 on a demo data folder
# (./demo: a program folder with its own FIRME/FIRMA-01/2001 tree).
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${KUPON_BUILD_DIR:-$ROOT/build}"
DEMO="${KUPON_DEMO_DIR:-$ROOT/demo}"

bash "$ROOT/scripts/deps.sh"
LAUNCHER=()
if command -v ccache >/dev/null 2>&1; then
  LAUNCHER=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE="${KUPON_BUILD_TYPE:-RelWithDebInfo}" "${LAUNCHER[@]}" >/dev/null
# Only what the program folder holds: the programs, the report engine and the help
# document, no tests.
known="$(cmake --build "$BUILD" --target help)"
targets=()
for t in KUPON1 KUPON1_prenos database_change reportengine manual_pdf; do
  if grep -qE "^\.\.\. $t( |$)" <<<"$known"; then
    targets+=("$t")
  fi
done
cmake --build "$BUILD" -j "$(nproc)" --target "${targets[@]}"

if [ ! -x "$BUILD/bin/KUPON1" ]; then
  echo "Built. The main program KUPON1 is not in this build, so there is nothing to start."
  exit 0
fi

bash "$ROOT/scripts/make-demo.sh" "$BUILD" "$DEMO"
cd "$DEMO"
if [ -z "${DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "No display: starting under Xvfb."
  exec xvfb-run -a -s "-screen 0 1366x768x24" ./KUPON1 "$@"
fi
exec ./KUPON1 "$@"
