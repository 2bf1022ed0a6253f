#!/usr/bin/env bash
# Fails when a source file includes a folder that is not below its own in the floor order,
# and prints each offending include.
#
#   bash scripts/check-includes.sh [TREE]    TREE: the checkout to check (default: this one)
#
# FLOORS lists the folders of src/ bottom to top, one floor a line. A folder includes only
# its own files and the folders of the floors below it; folders on one floor are
# neighbours and include none of each other. A file belongs to the longest folder of
# FLOORS its path lies in (registers/frame/x.h to registers/frame, registers/x.h to
# registers), and every source file must belong to one.
set -euo pipefail
ROOT="$(cd "${1:-$(dirname "${BASH_SOURCE[0]}")/..}" && pwd)"

FLOORS="
runtime
platform/report_abi
platform/kit platform/gui
platform/gui_qt platform/osnovka
platform/osnovkax platform/vuzuzozuv
reportengine
reports
app
screens
registers/frame
registers/articles registers/downtime registers/machines registers/orders registers/workers
registers
shifts
exchange
keypads
ticketcard
ticketlists
browsers
manual
mainwindow
transfer dbchooser
programs
"

# Includes across neighbours that the design asks for: "from to", one a line.
ALLOWED="
registers/machines registers/workers
"
# (the machine card's crew slot picks its workers with the workers' picker)

# Folders that a folder never includes although they lie below it: "from to", one a line.
# The side programs stand beside the main program's screens and share none of them.
FORBIDDEN="
transfer mainwindow
transfer shifts
transfer exchange
transfer keypads
transfer ticketcard
transfer ticketlists
transfer browsers
dbchooser mainwindow
dbchooser shifts
dbchooser exchange
dbchooser keypads
dbchooser ticketcard
dbchooser ticketlists
dbchooser browsers
"

declare -A floor_of=() allowed=() forbidden=()
floor=0
while read -r line; do
  [[ -z "$line" ]] && continue
  floor=$((floor + 1))
  for dir in $line; do floor_of[$dir]=$floor; done
done <<<"$FLOORS"
while read -r from to; do [[ -n "${from:-}" ]] && allowed["$from $to"]=1; done <<<"$ALLOWED"
while read -r from to; do [[ -n "${from:-}" ]] && forbidden["$from $to"]=1; done <<<"$FORBIDDEN"

# folder_of <path below src/>: sets FOLDER to the longest folder of FLOORS the path lies in
# (empty when none).
folder_of() {
  local dir="$1"
  FOLDER=""
  while [[ "$dir" == */* ]]; do
    dir="${dir%/*}"
    if [[ -n "${floor_of[$dir]:-}" ]]; then
      FOLDER="$dir"
      return
    fi
  done
}

bad=0
cd "$ROOT/src"
while read -r file; do
  folder_of "$file"
  if [[ -z "$FOLDER" ]]; then
    echo "src/$file: lies in no folder of the floor order"
    bad=1
  fi
done < <(find . -name '*.h' -o -name '*.cpp' | sed 's#^\./##' | sort)

# Every spelling of an include is read: indented, with blanks after "#", in quotes or in
# angle brackets. A project header is named from src/ in quotes; a path through ".." or a
# project path in angle brackets would slip past the floors and is refused as such.
while IFS=: read -r file line text; do
  rest="${text#*include}"
  rest="${rest#"${rest%%[!$' \t']*}"}"
  open="${rest:0:1}"
  if [[ "$open" == "<" ]]; then
    target="${rest#<}"
    target="${target%%>*}"
  else
    target="${rest#\"}"
    target="${target%%\"*}"
  fi
  folder_of "$file"
  from="$FOLDER"
  if [[ "/$target/" == */../* ]]; then
    echo "src/$file:$line: includes $target, a path through \"..\": name it from src/ instead"
    bad=1
    continue
  fi
  folder_of "$target"
  to="$FOLDER"
  if [[ "$open" == "<" ]]; then
    if [[ -n "$to" ]]; then
      echo "src/$file:$line: includes $target in angle brackets: name a project header in quotes"
      bad=1
    fi
    continue
  fi
  [[ "$target" != */* ]] && continue
  [[ -z "$from" || "$from" == "$to" ]] && continue
  if [[ -z "$to" ]]; then
    echo "src/$file:$line: includes $target, which lies in no folder of the floor order"
    bad=1
  elif [[ -n "${forbidden["$from $to"]:-}" ]]; then
    echo "src/$file:$line: includes $target, which $from never includes"
    bad=1
  elif ((floor_of[$to] > floor_of[$from])); then
    echo "src/$file:$line: includes $target, which lies above it in the floor order"
    bad=1
  elif ((floor_of[$to] == floor_of[$from])) && [[ -z "${allowed["$from $to"]:-}" ]]; then
    echo "src/$file:$line: includes $target, which lies beside it on one floor"
    bad=1
  fi
done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]' --include='*.h' --include='*.cpp' . | sed 's#^\./##')

if ((bad)); then
  echo "Floor order, bottom to top (neighbours on one line):$FLOORS" >&2
  exit 1
fi
echo "includes follow the floor order"
