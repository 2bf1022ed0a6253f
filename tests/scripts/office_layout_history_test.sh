#!/usr/bin/env bash
# office_layout_history_test.sh: a folder's present mode is not its history. Root's own files
# (cp -a copies of root:root 0640 and 0644 settings and tables, a 0750 folder of root's with a
# 0640 file, a 0700 folder) reach an office by the routes an operator has, and the layout runs:
#   - the set-group-id route: root makes a folder in an operator's set-group-id folder of the
#     office's group (as `sudo` use there leaves it) and copies its files into it; she moves
#     her folder (or root's folder itself, when root's umask left it the group's to write) into
#     her user folder before the first layout, or into FIRME/ before a layout again;
#   - root closes the office (`chmod go-w` on the program folder, or on every folder of it)
#     after she moved root's files into the program folder and the data, and lays out again.
# None of root's files or folders gets the office's group or a right: each keeps its owner,
# group and mode and is named as root's alone. What the office made is laid out as always: the
# first layout of a folder that was root's alone gives root's tables and settings the group,
# and after root closed the folders the layout opens them to the group again. Needs root
# (exit 77: skipped).
set -uo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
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
GROUP="kuponhs$$"
TMP="$(mktemp -d)"
chmod 0755 "$TMP"
trap 'rm -rf "$TMP"; groupdel "$GROUP" 2>/dev/null' EXIT
fails=0
fail() { echo "FAIL: $*"; fails=$((fails + 1)); }
groupadd "$GROUP" && usermod -aG "$GROUP" "$ANA_NAME" || { echo "FAIL: no group $GROUP"; exit 1; }
GID="$(getent group "$GROUP" | cut -d: -f3)"

as_ana() { setpriv --reuid "$ANA" --regid "$ANA" --groups "$GID" -- "$@"; }
layout() { bash "$ROOT/scripts/office-layout.sh" "$GROUP" "$1" 2>&1; }

# Root's files as root keeps them, copied from here with cp -a.
S="$TMP/roots"
mkdir -p "$S/files" "$S/folder750" "$S/folder700"
printf '[SISTEM]\r\n' > "$S/files/R640.INI"
printf '[SISTEM]\r\n' > "$S/files/R644.INI"
echo table > "$S/files/R640.DBF"
echo table > "$S/files/R644.DBF"
echo secret > "$S/folder750/KEY.DBF"
echo secret > "$S/folder700/NOTE.INI"
chmod 0640 "$S/files/R640.INI" "$S/files/R640.DBF" "$S/folder750/KEY.DBF"
chmod 0644 "$S/files/R644.INI" "$S/files/R644.DBF" "$S/folder700/NOTE.INI"
chmod 0750 "$S/folder750"
chmod 0700 "$S/folder700"

# office DIR [her]: a program folder root worked in alone (root's, 0755, root:root), with the data
# and the user folders root's first start made; with "her", ana's user folder of her own too.
office() {
  local P="$1/kupon"
  mkdir -p "$P/FIRME/FIRMA-01/2001" "$P/REPORT" "$P/root"
  [ "${2:-}" = her ] && mkdir "$P/ana"
  for f in KUPON1 KUPON1_prenos database_change KORENDIR9.DLL; do
    printf '#!/bin/sh\n' > "$P/$f"
    chmod 0755 "$P/$f"
  done
  printf '[KUPON]\r\n' > "$P/KUPON1.INI"
  echo table > "$P/FIRME/FIRMA-01/2001/SMENA.DBF"
  echo template > "$P/REPORT/oRADNICI.FR3"
  echo server > "$P/root/SERVER.DBF"
  chmod -R u=rwX,go=rX "$1"
  chmod 0640 "$P/KUPON1.INI"
  [ "${2:-}" = her ] && chown "$ANA:$ANA" "$P/ana"
  return 0
}

# home DIR: ana's own folder (0700) with a set-group-id folder of the office's group in it.
home() {
  mkdir -m 0700 "$1"
  mkdir "$1/sg"
  chown "$ANA" "$1"
  chown "$ANA:$GID" "$1/sg"
  chmod 2770 "$1/sg"
}

planted=()   # "inode owner group mode" of root's entries planted
# plant FOLDER: root's files copied with cp -a into FOLDER (made by root when missing, as the
# umask leaves it); each entry noted.
plant() {
  mkdir -p "$1"
  cp -a "$S/files/"* "$S/folder750" "$S/folder700" "$1/"
  local entry
  while read -r entry; do planted+=("$entry"); done < <(find "$1" -mindepth 1 -printf '%i %U %G %m\n')
}

# kept WHERE LOG [whole]: every planted entry (found by inode below WHERE) has its owner, group
# and mode; those in the program folder the layout met are named as root's alone in LOG (with
# "whole", a folder above them may have been left whole: their name is not looked for).
kept() {
  local entry ino now path
  for entry in "${planted[@]}"; do
    ino="${entry%% *}"
    path="$(find "$1" -xdev -inum "$ino" 2>/dev/null | head -n 1)"
    now="$(find "$1" -xdev -inum "$ino" -printf '%U %G %m\n' 2>/dev/null | head -n 1)"
    [ "$now" = "${entry#* }" ] || fail "$1: root's $path (was ${entry#* }) is now '$now'"
    [ "${3:-}" = whole ] && continue
    case "$path" in
      */folder750/*|*/folder700/*) ;;   # in a folder left as it is: never reached
      "$1"/kupon/*) grep -qF "root's alone, left as it is: $path " "$2" || fail "root's $path is not named as root's alone: $(cat "$2")" ;;
    esac
  done
  planted=()
}

# The set-group-id route, into a folder root had alone but for ana's user folder: root's folder
# in ana's set-group-id folder, which she moves into her user folder. Her folder says the folder
# has been the office's: it is laid out again, never as a first layout, and none of root's files
# gets the group (root's own tables of another group are named, as after a reset).
R="$TMP/hers"
office "$R" her
P="$R/kupon"
home "$R/home"
umask 022
plant "$R/home/sg/copy"
as_ana mv "$R/home/sg" "$P/ana/sg" || fail "ana could not move her folder into her user folder"
layout "$P" > "$R/layout.out" || fail "the layout with her folder failed: $(cat "$R/layout.out")"
[ "${#planted[@]}" -eq 8 ] || fail "planted ${#planted[@]} entries, not 8"
kept "$R" "$R/layout.out"
for want in "644 0:0 $P/FIRME/FIRMA-01/2001/SMENA.DBF" "640 0:0 $P/KUPON1.INI"; do
  [ "$(stat -c '%a %u:%g %n' "${want#* * }")" = "$want" ]     || fail "with her folder in it, the layout widened $(stat -c '%a %u:%g %n' "${want#* * }") (was $want)"
done

# The first layout of a folder root worked in alone: the office's own files get the group.
R="$TMP/first"
office "$R"
P="$R/kupon"
layout "$P" > "$R/layout.out" || fail "the first layout failed: $(cat "$R/layout.out")"
expect=("660 0:$GID $P/FIRME/FIRMA-01/2001/SMENA.DBF" "664 0:$GID $P/KUPON1.INI" "2770 0:$GID $P/FIRME/FIRMA-01"
        "640 0:$GID $P/root/SERVER.DBF" "644 0:$GID $P/REPORT/oRADNICI.FR3" "3775 0:$GID $P")
for want in "${expect[@]}"; do
  [ "$(stat -c '%a %u:%g %n' "${want#* * }")" = "$want" ] \
    || fail "the first layout did not give the office's own its rights: $(stat -c '%a %u:%g %n' "${want#* * }"), not $want"
done
grep -q "left as it is: $P/\(FIRME\|REPORT\|root\|KUPON\)" "$R/layout.out" && fail "the office's own was left: $(cat "$R/layout.out")"
as_ana mkdir -m 2770 "$P/ana" || fail "ana could not make her user folder"

# The set-group-id route, into a layout again: root's folder in her set-group-id folder, which
# she moves into FIRME/; and a folder root made the group's to write (umask 002), which she
# moves into FIRME/ by itself.
home "$R/home2"
umask 022
plant "$R/home2/sg/copy"
umask 002
plant "$R/home2/sg/open"
umask 022
[ "$(stat -c %a "$R/home2/sg/open")" = 2775 ] || fail "root's folder in her set-group-id folder is $(stat -c %a "$R/home2/sg/open")"
as_ana mv "$R/home2/sg/open" "$P/FIRME/open" || fail "ana could not move root's open folder into the data"
as_ana mv "$R/home2/sg" "$P/FIRME/sg" || fail "ana could not move her folder into the data"
layout "$P" > "$R/again.out" || fail "the layout again failed: $(cat "$R/again.out")"
kept "$R" "$R/again.out"
[ "$(stat -c '%a %u:%g' "$P/FIRME/FIRMA-01/2001/SMENA.DBF")" = "660 0:$GID" ] || fail "the table lost its rights"

# Root closes the office after ana moved root's files from her own folder into the program
# folder and the data (root's folders stay there: she cannot move them); then lays it out again. First only the program folder
# is closed, then every folder of it.
# moved_in DIR: an office laid out in DIR, into whose program folder and data ana then moved
# root's files from her own folder (where sudo left them); P is its program folder.
moved_in() {
  R="$1"
  office "$R"
  P="$R/kupon"
  layout "$P" > "$R/layout.out" || fail "the first layout failed: $(cat "$R/layout.out")"
  home "$R/home"
  plant "$R/home/in"
  chown "$ANA" "$R/home/in"
  for f in R640.INI R644.INI; do as_ana mv "$R/home/in/$f" "$P/$f" || fail "ana could not move $f into the office"; done
  for f in R640.DBF R644.DBF; do
    as_ana mv "$R/home/in/$f" "$P/FIRME/FIRMA-01/2001/$f" || fail "ana could not move $f into the data"
  done
}
for closing in top folders; do
  moved_in "$TMP/close-$closing"
  case "$closing" in
    top) chmod go-w "$P" ;;
    folders) find "$P" -type d -exec chmod go-w {} + ;;
  esac
  layout "$P" > "$R/again.out" || fail "the layout after closing the $closing failed: $(cat "$R/again.out")"
  kept "$R" "$R/again.out"
  for want in "660 0:$GID $P/FIRME/FIRMA-01/2001/SMENA.DBF" "2770 0:$GID $P/FIRME/FIRMA-01/2001" "3775 0:$GID $P"; do
    [ "$(stat -c '%a %u:%g %n' "${want#* * }")" = "$want" ] \
      || fail "closing the $closing: the office's own is $(stat -c '%a %u:%g %n' "${want#* * }"), not $want"
  done
  grep -q "left as it is: $P/\(FIRME/FIRMA-01/2001/SMENA\|REPORT\|root\|KUPON\)" "$R/again.out" \
    && fail "closing the $closing: the office's own was left: $(cat "$R/again.out")"
done

# Root makes the shared settings its own as the programs' box says (sudo chown root, sudo chmod
# go-w), writes them anew (as sudoedit makes a new file in the office's set-group-id folder, or
# with mode 0644 and root's own group), or closes them to others too: every layout after keeps
# them so, names them as root's own on purpose, and advises nothing that gives the group its
# write back. The operators' shared KUPON1.INI stays theirs to write.
R="$TMP/settings"
office "$R"
P="$R/kupon"
printf '[SISTEM]\r\n' > "$P/OSNOVKA.INI"
chmod 0644 "$P/OSNOVKA.INI"
layout "$P" > "$R/layout.out" || fail "the first layout failed: $(cat "$R/layout.out")"
[ "$(stat -c '%a %u:%g' "$P/OSNOVKA.INI")" = "664 0:$GID" ] || fail "the first layout did not share root's settings"
step=0
for how in remedy again anew anew-0640 own-group; do
  case "$how" in
    remedy) chown root "$P/OSNOVKA.INI"; chmod go-w "$P/OSNOVKA.INI"; want="644 0:$GID" ;;
    again) want="644 0:$GID" ;;
    anew) rm -f "$P/OSNOVKA.INI"; (umask 022; printf '[SISTEM]\r\ntastatura=/usr/bin/true\r\n' > "$P/OSNOVKA.INI")
          want="644 0:$GID" ;;
    anew-0640) chmod 0640 "$P/OSNOVKA.INI"; want="640 0:$GID" ;;
    own-group) rm -f "$P/OSNOVKA.INI"; install -m 0644 -o root -g root /dev/null "$P/OSNOVKA.INI"; want="644 0:0" ;;
  esac
  step=$((step + 1))
  layout "$P" > "$R/settings-$step.out" || fail "$how: the layout failed: $(cat "$R/settings-$step.out")"
  [ "$(stat -c '%a %u:%g' "$P/OSNOVKA.INI")" = "$want" ] \
    || fail "$how: root's own settings are $(stat -c '%a %u:%g' "$P/OSNOVKA.INI") after the layout, not $want"
  note="$(grep -F "$P/OSNOVKA.INI" "$R/settings-$step.out")"
  case "$note" in
    *"root's alone, left as it is: $P/OSNOVKA.INI ("*"root's own settings on purpose"*"sudoedit '$P/OSNOVKA.INI'"*) ;;
    *) fail "$how: the layout's note on root's own settings: '$note'" ;;
  esac
  case "$note" in *g+rwX*|*g+w*) fail "$how: the note gives the group its write back: $note" ;; esac
  [ "$(stat -c '%a %u:%g' "$P/KUPON1.INI")" = "664 0:$GID" ] || fail "$how: the shared KUPON1.INI lost its rights"
done

# A reset: root gives the office back to root alone (chgrp -R root, set-group-id and sticky off,
# chmod go-w) after ana made her user folder and moved root's 0640 and 0644 files (from her own
# folder, where sudo left them) into the program folder and the data. Her folder says the
# folder has been the office's: the layout after the reset is no first layout, and none of
# root's files she moved in gets the group's read and write, nor an .INI one others' read.
moved_in "$TMP/reset"
as_ana mkdir -m 2770 "$P/ana" || fail "ana could not make her user folder"
chgrp -R root "$P"
find "$P" -type d -exec chmod g-s,-t,go-w {} +
layout "$P" > "$R/again.out" || fail "the layout after the reset failed: $(cat "$R/again.out")"
kept "$R" "$R/again.out" whole
grep -qF "root's alone, left as it is: $P/FIRME (" "$R/again.out" || fail "the reset FIRME/ is not named: $(cat "$R/again.out")"
for f in "$P/R640.INI" "$P/FIRME/FIRMA-01/2001/R640.DBF"; do
  [ "$(stat -c '%a %g' "$f")" = "640 0" ] || fail "after the reset $f is $(stat -c '%a %g' "$f")"
done

if [ "$fails" -ne 0 ]; then
  echo "$fails failed"
  exit 1
fi
echo "office layout: root's files kept theirs on every route"
