#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the demo run need, but only
# those that are missing (one "apt-get update" first, and only when something is).
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config ccache
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  qt6-base-dev libgl-dev
  libsodium-dev libshp-dev
  python3-dbf python3-dbfread
  poppler-utils xvfb xauth x11-utils fonts-dejavu-core fonts-dejavu-extra openbox libxtst6
  onboard libglib2.0-bin dbus-daemon python3-gi
  xdg-utils mupdf
)

# onboard is the on-screen keyboard the programs start for touch-screen work; gdbus
# (libglib2.0-bin) asks it whether its own × has hidden it. The keyboard's tests run a
# message bus of their own (dbus-daemon) with a stand-in keyboard on it (python3-gi).
# openbox is the window manager the tests of real windows (the wait box, the card's keyboard)
# run with (x11-utils: xwininfo and xprop look at the screen for them, libXtst presses their keys).
# xdg-open (xdg-utils) hands a file to the system's viewer; mupdf is the small PDF viewer
# it picks for the help document KUPON1.PDF ("Knjiga programa").
# The screenshot scripts also need ImageMagick (import, convert) and libXtst (clicks).
# CI also builds the runtime's tests with clang under AddressSanitizer and runs the fuzzers.
case "${1:-}" in
  --screenshots) PACKAGES+=(imagemagick libxtst6 x11-utils) ;;
  --ci) PACKAGES+=(clang libclang-rt-14-dev) ;;
esac

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  echo "Installing missing packages: ${missing[*]}"
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -q
  $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
