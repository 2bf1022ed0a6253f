#!/usr/bin/env bash
# install.sh BUILD_DIR PROGRAM_FOLDER: installs a new program version, as root.
#
# Writes the programs (KUPON1, KUPON1_prenos, database_change), the report engine KORENDIR9.DLL,
# the project's shared libraries the build still has, the help document KUPON1.PDF and every
# report template of this checkout (into REPORT/) from the build BUILD_DIR into PROGRAM_FOLDER
# (made when missing). Each is written as a new file of root's beside its name and renamed over
# the name, modes 0755 (programs, engine, libraries) and 0644: what stood at the name (a link,
# another user's file, a second name of a file elsewhere) is never opened, changed or removed
# through, and nothing is removed recursively. Such a new file a stopped earlier install left
# (.NAME.<hex>.new beside a name it writes, root's, of one name) goes at the next install. It
# refuses, and changes nothing, when PROGRAM_FOLDER or a folder above it can be changed by a
# user other than root (an office's own sticky program folder, laid out by
# scripts/office-layout.sh, is fine), when REPORT/ there is not a folder only root may write,
# or when the build lacks a program or the engine. In an office, run scripts/office-layout.sh
# again afterwards.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

if [ $# -ne 2 ]; then
  sed -n '2,/^set -euo/p' "${BASH_SOURCE[0]}" | sed -e '$d' -e 's/^# \{0,1\}//' >&2
  exit 2
fi
if [ "$(id -u)" -ne 0 ]; then
  echo "Only root installs a program version: sudo bash $0 $*" >&2
  exit 1
fi
exec /usr/bin/python3 -I "$ROOT/scripts/program_folder.py" install "$1" "$2"
