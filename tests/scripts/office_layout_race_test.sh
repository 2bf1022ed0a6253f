#!/usr/bin/env bash
# office_layout_race_test.sh: an operator renames root's files that are none of the office's
# into the office while root lays it out. Root made them in the operator's reach (only root may
# read or write one, one is a set-uid program, one root's group may read): in a folder of hers
# (with one more that everyone may read), and in a set-group-id folder of hers of the office's
# group (there they get the office's group). She renames each, again and again, into every folder of the office (the program
# folder, the data, her user folder), whether or not it is open to her yet. Two routes: the
# first layout of a program folder whose group already has members (none of whose files is in
# it yet: one there would make it a layout again), and a layout again after root made a data
# folder by hand. Whatever the interleaving, none of her planted files may be
# widened: each keeps its owner, group and mode. Needs root (exit 77: skipped).
#
#   office_layout_race_test.sh [FIRST_LAYOUTS [LAYOUTS_AGAIN]]   (default 21 and 6)
set -uo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
FIRST="${1:-21}"
AGAIN="${2:-6}"
if [ "$(id -u)" -ne 0 ]; then
  echo "laying out an office needs root: skipped"
  exit 77
fi
for tool in setpriv groupadd groupdel usermod /usr/bin/python3; do
  command -v "$tool" >/dev/null || { echo "no $tool: skipped"; exit 77; }
done
ANA="$(id -u daemon 2>/dev/null)"
[ -n "$ANA" ] || { echo "no user daemon to act as: skipped"; exit 77; }
ANA_NAME="$(id -un "$ANA")"
GROUP="kuponrc$$"
TMP="$(mktemp -d)"
chmod 0755 "$TMP"
racer=""
cleanup() {
  [ -n "$racer" ] && { touch "$TMP/stop"; wait "$racer" 2>/dev/null; }
  rm -rf "$TMP"
  groupdel "$GROUP" 2>/dev/null
}
trap cleanup EXIT
fails=0
fail() { echo "FAIL: $*"; fails=$((fails + 1)); }

# The group exists and has its member before the first layout.
groupadd "$GROUP" && usermod -aG "$GROUP" "$ANA_NAME" || { echo "FAIL: no group $GROUP"; exit 1; }
GID="$(getent group "$GROUP" | cut -d: -f3)"

cat > "$TMP/racer.py" <<'PY'
import os, sys
# racer.py STOP READY FILES... -- FOLDERS...: moves each file into one folder after another
# until STOP exists; READY gets a line after the first pass.
stop, ready = sys.argv[1], sys.argv[2]
at = sys.argv.index("--")
files, folders = sys.argv[3:at], sys.argv[at + 1:]
passes = 0
while not os.path.exists(stop):
    for i, path in enumerate(files):
        target = os.path.join(folders[(passes + i) % len(folders)], os.path.basename(path))
        if target == path:
            continue
        try:
            os.rename(path, target)
            files[i] = target
        except OSError:
            pass   # not open to her (yet), or sticky
    passes += 1
    if passes == 1:
        with open(ready, "w") as fifo:
            fifo.write("racing\n")
PY
chmod 0644 "$TMP/racer.py"

planted=()   # "inode owner group mode" of every file planted in the office being raced
files=()     # the files planted for this round
# plant DIR PREFIX [MODE...]: root's files in her folder DIR (her own, or her set-group-id one).
plant() {
  local dir="$1" prefix="$2" mode name
  shift 2
  for mode in 600 4755 640 "$@"; do
    for name in "$prefix$mode.INI" "$prefix$mode.DBF"; do
      printf '[SISTEM]\r\n' > "$dir/$name"
      chmod "$mode" "$dir/$name"
      planted+=("$(stat -c '%i %u %g %a' "$dir/$name")")
      files+=("$dir/$name")
    done
  done
}

# race OFFICE LOG FILES... -- FOLDERS...: the layout of OFFICE while she races FILES into FOLDERS.
race() {
  local office="$1" log="$2"
  shift 2
  rm -f "$TMP/stop" "$TMP/ready"
  mkfifo -m 0666 "$TMP/ready"
  setpriv --reuid "$ANA" --regid "$ANA" --groups "$GID" -- /usr/bin/python3 "$TMP/racer.py" \
    "$TMP/stop" "$TMP/ready" "$@" &
  racer=$!
  local line=""
  read -r line < "$TMP/ready"
  [ "$line" = racing ] || fail "the racer did not start"
  bash "$ROOT/scripts/office-layout.sh" "$GROUP" "$office" >"$log" 2>&1 || fail "the layout of $office failed: $(cat "$log")"
  touch "$TMP/stop"
  wait "$racer" || fail "the racer failed"
  racer=""
}

# check_planted WHERE...: none of the planted files (looked up by inode below WHERE) changed.
check_planted() {
  local entry ino now
  for entry in "${planted[@]}"; do
    ino="${entry%% *}"
    now="$(find "$@" -xdev -inum "$ino" -printf '%U %G %m\n' 2>/dev/null | head -n 1)"
    [ "$now" = "${entry#* }" ] || fail "$1: a planted file (was ${entry#* }) is now '$now': $(find "$@" -xdev -inum "$ino")"
  done
}

# her folders: her own (0700) and her set-group-id one of the office's group.
homes() {
  local home="$1"
  mkdir -m 0700 "$home"
  mkdir "$home/sg"
  chown "$ANA" "$home"
  chown "$ANA:$GID" "$home/sg"
  chmod 2770 "$home/sg"
}

judged=0
last=""
for round in $(seq "$FIRST"); do
  R="$TMP/r$round"
  P="$R/kupon"
  D="$P/FIRME/FIRMA-01/2001"
  mkdir -p "$D" "$P/REPORT"
  chmod -R 0755 "$R"
  for f in KUPON1 KUPON1_prenos database_change KORENDIR9.DLL; do
    printf '#!/bin/sh\n' > "$P/$f"
    chmod 0755 "$P/$f"
  done
  printf '[KUPON]\r\n' > "$P/KUPON1.INI"
  echo table > "$D/SMENA.DBF"
  echo template > "$P/REPORT/oRADNICI.FR3"
  homes "$R/home"
  planted=()
  files=()
  plant "$R/home" a 644
  plant "$R/home/sg" b
  race "$P" "$R/layout.out" "${files[@]}" -- "$P" "$P/FIRME" "$P/FIRME/FIRMA-01" "$D"
  check_planted "$R"
  judged=$((judged + $(grep -c "root's alone, left as it is: $R/kupon/.*/\?[ab][0-9]*\.\(INI\|DBF\) " "$R/layout.out")))
  [ "$(stat -c %a "$P")" = 3775 ] || fail "round $round left the program folder $(stat -c %a "$P")"
  [ "$(stat -c %a "$D/SMENA.DBF")" = 660 ] || fail "round $round did not give the group the table: $(stat -c %a "$D/SMENA.DBF")"
  last="$R"
done

# Again, over the last office, once her first start made her user folder: root makes a data
# folder by hand, she races new files and those already in the office into it, and the layout
# runs again.
P="$last/kupon"
setpriv --reuid "$ANA" --regid "$ANA" --groups "$GID" -- mkdir -m 2770 "$P/ana" || fail "she could not make her user folder"
for round in $(seq "$AGAIN"); do
  N="$P/FIRME/FIRMA-1$round"
  mkdir -p "$N/2001"
  echo table > "$N/2001/SMENA.DBF"
  H="$last/again$round"
  homes "$H"
  files=()
  plant "$H" "a${round}x" 644
  plant "$H/sg" "b${round}x"
  mapfile -t old < <(find "$P" -xdev -name '[ab][0-9]*.[ID][NB][IF]' -user 0)
  race "$P" "$last/again$round.out" "${files[@]}" "${old[@]}" -- "$N/2001" "$N" "$P/FIRME" "$P/ana" "$P"
  check_planted "$last"
  judged=$((judged + $(grep -c "root's alone, left as it is: $P/.*[ab][0-9x]*\.\(INI\|DBF\) " "$last/again$round.out")))
  [ "$(stat -c %a "$N/2001/SMENA.DBF")" = 660 ] || fail "the table root made by hand is not the group's: $(stat -c %a "$N/2001/SMENA.DBF")"
done

echo "planted files the layouts met and left as they were: $judged"
if [ "$fails" -ne 0 ]; then
  echo "$fails failed"
  exit 1
fi
echo "office layout under renames: no planted file widened"
