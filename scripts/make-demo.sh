#!/usr/bin/env bash
# make-demo.sh BUILD DEMO: lays out a program folder for the demo run: the programs,
# the report engine and templates, and the marker that asks for a new demo database
# at the first start.
set -euo pipefail
BUILD="$1"
DEMO="$2"
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
mkdir -p "$DEMO"
for f in "$BUILD"/bin/*; do
  [ -f "$f" ] && cp -f "$f" "$DEMO/"
done
if [ -d "$ROOT/resources/REPORT" ]; then
  mkdir -p "$DEMO/REPORT"
  cp -f "$ROOT"/resources/REPORT/* "$DEMO/REPORT/"
fi
# No Advantage client on this platform: skip the client-file check.
touch "$DEMO/ADSNO"
if [ ! -d "$DEMO/FIRME/FIRMA-01/2001" ]; then
  mkdir -p "$DEMO/FIRME/FIRMA-01/2001"
  touch "$DEMO/dbfcontrol"
fi
