#!/usr/bin/env bash
# make_demo_test.sh: scripts/make-demo.sh makes a demo and nothing else. Over an office (its
# sticky program folder, or data the group writes), a folder of another user, a folder others
# may write, or a demo where links stand at its markers or in the place of its data folder, it
# refuses and changes nothing, inside the demo or where the links lead. Needs root for the
# other users' folders (exit 77: skipped).
set -uo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
if [ "$(id -u)" -ne 0 ]; then
  echo "another user's folders need root: skipped"
  exit 77
fi
for tool in groupadd groupdel usermod /usr/bin/python3; do
  command -v "$tool" >/dev/null || { echo "no $tool: skipped"; exit 77; }
done
OPERATOR="$(id -u daemon 2>/dev/null)"
[ -n "$OPERATOR" ] || { echo "no user daemon: skipped"; exit 77; }
GROUP="kuponmd$$"
TMP="$(mktemp -d)"
chmod 0755 "$TMP"
trap 'rm -rf "$TMP"; groupdel "$GROUP" 2>/dev/null' EXIT
groupadd "$GROUP" && usermod -aG "$GROUP" daemon || { echo "FAIL: no group for the test"; exit 1; }
fails=0
fail() { echo "FAIL: $*"; fails=$((fails + 1)); }
make_demo() { timeout 120 bash "$ROOT/scripts/make-demo.sh" "$B" "$1" 2>&1; }

# A build whose first start generates a one-table database and takes the request back.
B="$TMP/build"
mkdir -p "$B/bin"
printf '#!/bin/sh\necho table > FIRME/FIRMA-01/2001/RADNICI.DBF\nrm dbfcontrol\n' > "$B/bin/KUPON1"
chmod 0755 "$B/bin/KUPON1"
echo engine > "$B/bin/KORENDIR9.DLL"

out="$(make_demo "$TMP/first/demo")" || fail "a demo was not made: $out"
[ -s "$TMP/first/demo/FIRME/FIRMA-01/2001/RADNICI.DBF" ] || fail "the demo database was not generated: $out"
for f in .demo-generation-unfinished dbfcontrol; do
  [ -e "$TMP/first/demo/$f" ] && fail "$f stayed after the generation"
done
[ "$(cat "$TMP/first/demo/.demo-folder")" = "$TMP/first/demo" ] || fail "the demo's place is not noted"
cmp -s "$ROOT/scripts/program_folder.py" "$TMP/first/demo/office-layout" && [ -x "$TMP/first/demo/office-layout" ] \
  || fail "the demo lacks the office's tool"

# Outside the demo: a file and a folder of root's the links lead to.
OUT="$TMP/outside"
mkdir -p "$OUT/folder"
echo keep > "$OUT/file"
echo keep > "$OUT/folder/file"
chmod 0600 "$OUT/file"

#   case             what stands in the demo
cases=(
  office            # the program folder laid out as an office
  office-data       # FIRME/ the group's to write
  theirs            # the demo folder is another user's
  open              # others may write the demo folder
  unfinished-link   # a link at the marker of an unfinished generation
  dbfcontrol-link   # a link at the request marker, with the data gone (a generation is due)
  data-link         # FIRME/FIRMA-01 a link to a folder of root's, a generation unfinished
  year-link         # the data folder a link to a folder of root's
  log-link          # a link at the generation's log, a generation due
)
for c in "${cases[@]}"; do
  base="$TMP/case-$c"
  demo="$base/demo"
  make_demo "$demo" >/dev/null || { fail "$c: no demo to spoil"; continue; }
  data="$demo/FIRME/FIRMA-01/2001"
  case "$c" in
    office)          chgrp "$GROUP" "$demo"; chmod 3775 "$demo" ;;
    office-data)     chgrp -R "$GROUP" "$demo/FIRME"; chmod 2775 "$demo/FIRME" ;;
    theirs)          chown "$OPERATOR" "$demo" ;;
    open)            chmod 0777 "$demo" ;;
    unfinished-link) ln -s "$OUT/file" "$demo/.demo-generation-unfinished" ;;
    dbfcontrol-link) rm -r "$data"; ln -s "$OUT/file" "$demo/dbfcontrol" ;;
    data-link)       rm -r "$demo/FIRME/FIRMA-01"; ln -s "$OUT/folder" "$demo/FIRME/FIRMA-01"
                     echo > "$demo/.demo-generation-unfinished" ;;
    year-link)       rm -r "$data"; ln -s "$OUT/folder" "$data" ;;
    log-link)        rm -r "$data"; rm "$demo/demo-generation.log" 2>/dev/null; ln -s "$OUT/file" "$demo/demo-generation.log" ;;
  esac
  find "$base" "$OUT" -exec touch -h -d @1000000000 {} +
  snapshot() { find "$base" "$OUT" -printf '%p %y %m %u %g %s %i %T@ %l\n' | sort; cat "$OUT/file" "$OUT/folder/file"; }
  before="$(snapshot)"
  out="$(make_demo "$demo")" && fail "$c: a demo was made: $out"
  [ -n "$out" ] || fail "$c: refused without a word"
  [ "$(snapshot)" = "$before" ] || fail "$c: the refused demo changed: $(diff <(echo "$before") <(snapshot))"
done

if [ "$fails" -ne 0 ]; then
  echo "$fails failed"
  exit 1
fi
echo "make-demo: all held"
