#!/usr/bin/env bash
# office_tool_test.sh: the office's own tool (<program folder>/office-layout, as the install puts
# it) acts for root on one entry of an office: --open, --remove and --settings. Each line root is
# given (as the programs' boxes print it, and as the layout lists it) is followed word for word:
#   (a) as it is: the cause ends (the members read and write what was closed, what stood at a
#       name is gone or, a folder at a file's name, set aside whole, root's own settings keep
#       every other line byte for byte, and are opened to the group only once shown to root);
#   (b) after a member swapped the named entry for a link to root's files outside the office, and
#   (c) after she swapped a folder on its way (FIRMA-01, 2001) for such a link:
# nothing outside the office and nothing of root's changes, and the tool says why it refused (or,
# for --remove, that it removed her link). The layout gives no line that opens root's files only
# root may read or write, and the tool by hand refuses a folder a group may write that is no
# office. Last, a member swaps the entry and the folders on its way back and forth while root
# follows the lines again and again. Needs root (exit 77: skipped).
set -uo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
if [ "$(id -u)" -ne 0 ]; then
  echo "an office's tool acts for root: skipped"
  exit 77
fi
for tool in setpriv groupadd groupdel /usr/bin/python3; do
  command -v "$tool" >/dev/null || { echo "no $tool: skipped"; exit 77; }
done
ANA="$(id -u daemon 2>/dev/null)"
BORIS="$(id -u bin 2>/dev/null)"
STRANGER="$(id -u sys 2>/dev/null)"
if [ -z "$ANA" ] || [ -z "$BORIS" ] || [ -z "$STRANGER" ]; then
  echo "no users daemon, bin and sys to act as: skipped"
  exit 77
fi
GROUP="kuponot$$"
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
DEPARTED=4343
while getent passwd "$DEPARTED" >/dev/null; do DEPARTED=$((DEPARTED + 1)); done

# A program folder as root installs it (the tool among the programs), laid out by the tool.
B="$TMP/build"
mkdir -p "$B/bin"
for f in KUPON1 KUPON1_prenos database_change KORENDIR9.DLL KUPON1.PDF; do echo "$f" > "$B/bin/$f"; done
P="$TMP/kupon"
D="$P/FIRME/FIRMA-01/2001"
bash "$ROOT/scripts/install.sh" "$B" "$P" >/dev/null || { echo "FAIL: no install"; exit 1; }
mkdir -p "$D" "$P/root"
echo server > "$P/root/SERVER.DBF"
echo table > "$D/SMENA.DBF"
TOOL="$P/office-layout"
[ "$(stat -c '%u %a %h' "$TOOL")" = "0 755 1" ] || fail "the install did not put the tool: $(stat -c '%u %a %h' "$TOOL")"
out="$("$TOOL" "$GROUP" "$P" daemon bin 2>&1)" || fail "the installed tool did not lay the office out: $out"
GID="$(getent group "$GROUP" | cut -d: -f3)"
[ -n "$GID" ] || { echo "FAIL: no group $GROUP made"; exit 1; }

# A member's modules beside the tool, under the names of those it imports: root's runs of the
# tool never import them (each would leave a mark, as root).
modules="ctypes errno fcntl grp os pwd re secrets shutil stat subprocess sys tempfile time unicodedata encodings"
setpriv --reuid "$ANA" --regid "$ANA" --groups "$GID" -- sh -c '
  for m in $2; do printf "open(\"%s\", \"a\").write(\"%s \")\n" "$1" "$m" > "$3/$m.py"; done' sh "$TMP/imported" "$modules" "$P" \
  || fail "ana could not put her modules beside the tool"

# as UID CMD...: an operator of the office (umask 002, as the programs work there).
as() {
  local uid="$1"; shift
  setpriv --reuid "$uid" --regid "$uid" --groups "$GID" -- sh -c 'umask 002; exec "$@"' sh "$@"
}
# q TEXT: the text in single quotes, as the boxes quote a path.
q() { printf "'%s'" "${1//\'/\'\\\'\'}"; }
# line VERB PATH: the line a box gives root for PATH.
line() { printf "sudo %s %s %s" "$(q "$TOOL")" "$1" "$(q "$2")"; }
# follow LINE: root types the line as it is (sudo is root's own here); its output and status.
follow() { ( sudo() { "$@"; }; eval "$1" ) 2>&1; }
# seen OUTPUT: the line --open printed after what root's own settings hold ("" when none).
seen() { grep -x "sudo .* --open '[^']*' --seen [0-9a-f]\{16\}" <<<"$1"; }
# A dBASE table of one field and no record, as the programs make one, for anyone to copy.
python3 -c 'import sys; sys.stdout.buffer.write(bytes([3, 125, 1, 1]) + bytes(4) + bytes([65, 0, 11, 0]) + bytes(20)
            + b"IME" + bytes(8) + b"C" + bytes(4) + bytes([10]) + bytes(15) + b"\r\x1a")' > "$TMP/table.dbf"
chmod 0644 "$TMP/table.dbf"

# Root's files outside the office, where a member's links lead: a secret, settings, a table of
# root's in a data folder of its own (as FIRME/FIRMA-01/2001 would be), a folder.
OUT="$TMP/outside"
mkdir -p "$OUT/firma/2001/KUPON.LCK" "$OUT/dir"
echo secret > "$OUT/secret"
printf '[SISTEM]\r\nroots=1\r\n' > "$OUT/conf.INI"
echo table > "$OUT/firma/2001/MASHINE.DBF"
echo keep > "$OUT/firma/2001/KUPON.LCK/keep"
echo keep > "$OUT/dir/keep"
chmod 0600 "$OUT/secret"
chmod 0640 "$OUT/conf.INI" "$OUT/firma/2001/MASHINE.DBF"
chmod 0700 "$OUT/dir"
snapshot() {
  find "$OUT" "$P/root" "$P/REPORT" "$P/FIRME" -maxdepth 0 -printf '%p %y %m %u %g %i\n'
  find "$OUT" "$P/root" "$P/REPORT" -printf '%p %y %m %u %g %s %i %l\n' | sort
  (cd "$P" && stat -c '%n %F %a %u %g %s %i' KUPON1 KUPON1_prenos database_change KORENDIR9.DLL KUPON1.PDF ADSNO office-layout)
  find "$OUT" -type f -exec md5sum {} + | sort
}
kept="$(snapshot)"
unchanged() { [ "$(snapshot)" = "$kept" ] || fail "$1: root's files changed: $(diff <(echo "$kept") <(snapshot))"; }

out="$("$TOOL" "$GROUP" "$P" 2>&1)" || fail "the tool beside a member's modules failed: $out"
"$TOOL" --remove "$P/re.py" >/dev/null 2>&1 || fail "the tool could not remove a member's module"
[ -e "$TMP/imported" ] && fail "root's tool imported a member's module: $(cat "$TMP/imported")"
for m in $modules; do rm -f "$P/$m.py"; done

# --- each verb: as it is, then the entry swapped, then a folder on its way swapped ----------------
# (a) a member closed her own settings and a table (her group, 0600): the line shows root what
# each holds (her name, the table's fields and records) and gives the line that opens it; root,
# seeing the office's own, types that, and her colleague reads and writes it.
as "$ANA" sh -c "umask 077; printf '[SISTEM]\r\n' > '$P/KUPON1.INI'; cp '$TMP/table.dbf' '$D/MASHINE.DBF'; chgrp $ANA '$P/KUPON1.INI' '$D/MASHINE.DBF'" \
  || fail "ana could not close her files"
#  file               what --open shows of it
closed=(
  "$P/KUPON1.INI"     "  [SISTEM]"
  "$D/MASHINE.DBF"    "  fields: IME C 10"
)
set -- "${closed[@]}"
while [ $# -ge 2 ]; do
  f="$1" want="$2"
  shift 2
  as "$BORIS" cat "$f" >/dev/null 2>&1 && fail "boris read $f before the line"
  out="$(follow "$(line --open "$f")")" && fail "--open $f opened it unseen: $out"
  [ "$(stat -c '%a' "$f")" = 600 ] || fail "--open $f opened it before root saw it"
  grep -q "of daemon that the operators cannot read: '$f' (-rw------- daemon:daemon" <<<"$out" && grep -qxF -- "$want" <<<"$out" \
    || fail "--open $f does not show whose it is and what it holds: $out"
  l="$(seen "$out")" || { fail "--open $f gives no line to open what it showed: $out"; continue; }
  out="$(follow "$l")" || fail "--open $f, seen: $out"
  [ "$(stat -c '%u %g %a' "$f")" = "$ANA $GID 660" ] || fail "--open $f left $(stat -c '%u %g %a' "$f"): $out"
  grep -qF "was -rw------- daemon:daemon" <<<"$out" || fail "--open does not say what $f was: $out"
  as "$BORIS" sh -c "cat '$f' >/dev/null && echo x >> '$f'" || fail "boris cannot read and write $f after the line"
done
# Root's own settings the group cannot read: shown first, then the line shown opens them to the
# group's read only; the same line after they changed is refused and shows them again.
printf '[SISTEM]\r\narhiva=/srv/arhiva\r\n' > "$P/OSNOVKA.INI"
chmod 0600 "$P/OSNOVKA.INI"
out="$(follow "$(line --open "$P/OSNOVKA.INI")")" && fail "--open of root's own settings opened them unseen: $out"
grep -qx "  arhiva=/srv/arhiva" <<<"$out" || fail "--open does not show what root's own settings hold: $out"
[ "$(stat -c '%a' "$P/OSNOVKA.INI")" = 600 ] || fail "root's own settings were opened before root saw them"
l="$(seen "$out")" || fail "--open gives no line to open what it showed: $out"
printf 'usb=E\r\n' >> "$P/OSNOVKA.INI"
out="$(follow "$l")" && fail "the line of what was shown opened changed settings: $out"
grep -qx "  usb=E" <<<"$out" || fail "changed settings are not shown again: $out"
out="$(follow "$(seen "$out")")" || fail "--open of root's own settings, seen: $out"
[ "$(stat -c '%u %g %a' "$P/OSNOVKA.INI")" = "0 $GID 640" ] || fail "root's own settings became $(stat -c '%a' "$P/OSNOVKA.INI")"
# A folder: rwx and setgid for the group, nothing below it changed.
as "$ANA" sh -c "mkdir -m 0700 '$D/ZATVOREN' && echo x > '$D/ZATVOREN/T.DBF' && chmod 0600 '$D/ZATVOREN/T.DBF'"
out="$(follow "$(line --open "$D/ZATVOREN")")" || fail "--open of a folder: $out"
[ "$(stat -c '%a' "$D/ZATVOREN" "$D/ZATVOREN/T.DBF" | tr '\n' ' ')" = "2770 600 " ] \
  || fail "--open of a folder gave $(stat -c '%a' "$D/ZATVOREN" "$D/ZATVOREN/T.DBF")"

# (b) the entry swapped for a link, (c) a folder on its way swapped: refused, nothing changes.
#   case          entry (below D)  what the member did before root follows the line
swaps=(
  entry-link      MASHINE.DBF      # the table is now a link to root's table outside
  year-link       MASHINE.DBF      # 2001 renamed, a link to root's folder outside at its name
  firma-link      MASHINE.DBF      # FIRMA-01 likewise
  settings-link   ../../../Ana.INI # her settings a link to root's settings outside
)
swap() {
  case "$1" in
    entry-link)    as "$ANA" sh -c "rm -f '$D/$2' && ln -s '$OUT/firma/2001/$2' '$D/$2'" ;;
    year-link)     as "$ANA" sh -c "mv '$D' '$D.real' && ln -s '$OUT/firma/2001' '$D'" ;;
    firma-link)    as "$ANA" sh -c "mv '$P/FIRME/FIRMA-01' '$P/FIRME/FIRMA-01.real' && ln -s '$OUT/firma' '$P/FIRME/FIRMA-01'" ;;
    settings-link) as "$ANA" sh -c "rm -f '$P/Ana.INI' && ln -s '$OUT/conf.INI' '$P/Ana.INI'" ;;
  esac
}
unswap() {
  case "$1" in
    year-link)  rm "$D" && mv "$D.real" "$D" ;;
    firma-link) rm "$P/FIRME/FIRMA-01" && mv "$P/FIRME/FIRMA-01.real" "$P/FIRME/FIRMA-01" ;;
  esac
}
set -- "${swaps[@]}"
while [ $# -ge 2 ]; do
  c="$1" entry="$2"
  shift 2
  path="$(realpath -ms "$D/$entry")"
  swap "$c" "${path##*/}" || { fail "$c: the member could not swap"; continue; }
  for verb in --open --settings; do
    [ "$verb" = --settings ] && [ "$c" != settings-link ] && continue
    out="$(follow "$(line "$verb" "$path")")" && fail "$c: $verb went through: $out"
    [ "$(wc -l <<<"$out")" = 1 ] || fail "$c: $verb refused in more than one line: $out"
    grep -q "link" <<<"$out" || fail "$c: $verb does not say it met a link: $out"
    unchanged "$c $verb"
  done
  unswap "$c"
done

# --remove: (a) a member's folder at the lock file's name is set aside beside it, whole (a link to
# root's folder outside among it: that folder stays), and a folder at any other name goes with
# what is in it; (b) her link at the name goes, never what it leads to; (c) a folder on its way
# swapped: refused.
lock="$D/KUPON.LCK"
as "$ANA" sh -c "mkdir '$lock' && echo x > '$lock/x' && ln -s '$OUT/dir' '$lock/l' && mkdir '$lock/in' && ln -s '$OUT/secret' '$lock/in/s'"
out="$(follow "$(line --remove "$lock")")" || fail "--remove of her folder: $out"
[ -e "$lock" ] || [ -L "$lock" ] && fail "--remove left her folder at the name: $out"
[ "$(stat -c '%U' "$lock.set-aside")" = daemon ] && [ "$(cat "$lock.set-aside/x")" = x ] && [ -L "$lock.set-aside/in/s" ] \
  || fail "her folder was not set aside whole: $out"
grep -qF "Set aside '$lock': a folder of daemon" <<<"$out" && grep -qF "'$lock.set-aside'" <<<"$out" \
  || fail "--remove does not say where it set her folder: $out"
as "$ANA" sh -c "mkdir '$D/STARO' && echo x > '$D/STARO/x' && ln -s '$OUT/dir' '$D/STARO/l'"
out="$(follow "$(line --remove "$D/STARO")")" || fail "--remove of her folder: $out"
[ -e "$D/STARO" ] && fail "--remove left her folder: $out"
grep -qF "a folder of daemon, with 2 entries in it" <<<"$out" || fail "--remove does not say what it removed: $out"
unchanged "remove her folder"
rm -rf "$lock.set-aside"
as "$ANA" ln -s "$OUT/dir" "$lock"
out="$(follow "$(line --remove "$lock")")" || fail "--remove of her link: $out"
[ -L "$lock" ] && fail "--remove left her link"
grep -qF "a link of daemon to '$OUT/dir'" <<<"$out" || fail "--remove does not name the link it removed: $out"
unchanged "remove her link"
for c in year-link firma-link; do
  swap "$c" x || { fail "$c: the member could not swap"; continue; }
  out="$(follow "$(line --remove "$lock")")" && fail "$c: --remove went through: $out"
  grep -q "a link (of daemon) on the way" <<<"$out" || fail "$c: --remove does not say why: $out"
  unchanged "$c --remove"
  unswap "$c"
done
# What stays root's by its place, and what lies outside an office, is refused.
for path in "$P/KUPON1" "$P/office-layout" "$P/FIRME" "$P/REPORT" "$P/root" "$P/root/SERVER.DBF" "$P" "$OUT/secret" "$TMP"; do
  out="$(follow "$(line --remove "$path")")" && fail "--remove $path went through: $out"
  [ "$(wc -l <<<"$out")" = 1 ] || fail "--remove $path refused in more than one line: $out"
done
out="$(follow "$(line --open "$P/KUPON1")")" && fail "--open of a program went through: $out"
unchanged "refusals"
# Arguments: a relative path and "..", a verb without its path; the tool for another user.
for args in "--open FIRME" "--remove $D/../2001/SMENA.DBF" "--settings" "--open $P/x $P/y"; do
  # shellcheck disable=SC2086
  "$TOOL" $args >/dev/null 2>&1
  rc=$?
  [ "$rc" -eq 1 ] || [ "$rc" -eq 2 ] || fail "'$args' ended $rc"
done
as "$ANA" "$TOOL" --remove "$D/SMENA.DBF" >/dev/null 2>&1
[ $? -eq 1 ] && [ -e "$D/SMENA.DBF" ] || fail "the tool acted for a member"

# --settings: the shared settings (root's, the group writes them) name a keyboard and an editor;
# root's own file takes their place with every other line byte for byte (code page 1250, CRLF, a
# byte-order mark, comments, a second [SISTEM], a key of another section of that name).
printf '\xEF\xBB\xBF; podešavanja\r\n[SISTEM]\r\n  Tastatura = /tmp/x\r\nbaza=\\\\R1\\KUPON\\FIRME\r\n' > "$TMP/settings"
printf '\x9Aifra=\x8A\r\n;editor=/usr/bin/vi\r\n[PUTANJE]\r\neditor=ostaje\r\n\r\n[sistem]\r\nEDITOR=/usr/bin/make\n' >> "$TMP/settings"
printf 'usb=E\r\n' >> "$TMP/settings"
printf '\xEF\xBB\xBF; podešavanja\r\n[SISTEM]\r\nbaza=\\\\R1\\KUPON\\FIRME\r\n\x9Aifra=\x8A\r\n;editor=/usr/bin/vi\r\n' > "$TMP/expected"
printf '[PUTANJE]\r\neditor=ostaje\r\n\r\n[sistem]\r\nusb=E\r\n' >> "$TMP/expected"
cp "$TMP/settings" "$P/OSNOVKA.INI"
chgrp "$GROUP" "$P/OSNOVKA.INI"
chmod 0664 "$P/OSNOVKA.INI"
out="$(follow "$(line --settings "$P/OSNOVKA.INI")")" || fail "--settings: $out"
cmp -s "$P/OSNOVKA.INI" "$TMP/expected" || fail "--settings wrote: $(od -c "$P/OSNOVKA.INI")"
[ "$(stat -c '%u %g %a %h' "$P/OSNOVKA.INI")" = "0 $GID 644 1" ] || fail "root's own settings are $(stat -c '%u %g %a' "$P/OSNOVKA.INI")"
for want in "  Tastatura = /tmp/x" "EDITOR=/usr/bin/make" "usb=E" "šifra=Š" "sudoedit '$P/OSNOVKA.INI'"; do
  grep -qF -- "$want" <<<"$out" || fail "--settings does not show '$want': $out"
done
as "$BORIS" cat "$P/OSNOVKA.INI" >/dev/null || fail "the operators cannot read root's own settings"
as "$BORIS" sh -c "echo x >> '$P/OSNOVKA.INI'" 2>/dev/null && fail "an operator writes root's own settings"
# A member's own settings file (her link swapped in is refused above); a settings file below
# the top, and a file that is none.
as "$ANA" sh -c "rm -f '$P/Ana.INI' && printf '[SISTEM]\r\neditor=/usr/bin/make\r\n' > '$P/Ana.INI'"
out="$(follow "$(line --settings "$P/Ana.INI")")" || fail "--settings of hers: $out"
[ "$(stat -c '%u %a' "$P/Ana.INI")" = "0 644" ] && [ "$(cat "$P/Ana.INI")" = $'[SISTEM]\r' ] || fail "--settings of hers: $(cat -A "$P/Ana.INI")"
as "$ANA" sh -c "printf '[SISTEM]\r\n' > '$D/X.INI'"
follow "$(line --settings "$D/X.INI")" >/dev/null && fail "--settings below the top went through"
follow "$(line --settings "$P/KUPON1.PDF")" >/dev/null && fail "--settings of a document went through"
unchanged "settings"

# --- the layout's lines ---------------------------------------------------------------------------
# What the layout leaves gets the tool's line, whole: a departed user's file (unknown here, of
# another group), root's table closed to the group, root's own settings closed to the group (shown
# first), a second name, a template others may write; and no line that widens root's files only
# root may read or write that reached the office: one moved in at a table's name, and one a
# member moved in from her own folder, where sudo left it, as NOTES.INI (no program reads that
# name). Followed as they are (each line --open prints after what it shows too), each cause ends,
# and the member reads none of root's.
echo x > "$D/STARI.DBF"
chown "$DEPARTED:0" "$D/STARI.DBF"
cp "$TMP/table.dbf" "$D/ZATVORENA.DBF"
chgrp root "$D/ZATVORENA.DBF"
chmod 0640 "$D/ZATVORENA.DBF"
echo secret > "$D/ROOTS.DBF"
chmod 0600 "$D/ROOTS.DBF"
chgrp root "$P/OSNOVKA.INI"
chmod 0600 "$P/OSNOVKA.INI"
mkdir -m 0700 "$TMP/home-ana"
chown "$ANA" "$TMP/home-ana"
echo secret > "$TMP/home-ana/notes"
chmod 0600 "$TMP/home-ana/notes"
as "$ANA" mv "$TMP/home-ana/notes" "$P/NOTES.INI" || fail "ana could not move root's file into the office"
as "$ANA" sh -c "echo x > '$D/DVA.DBF' && ln '$D/DVA.DBF' '$P/ana-dva'" || fail "ana could not make a second name"
echo x > "$P/REPORT/oTUDJI.FR3"
chmod 0666 "$P/REPORT/oTUDJI.FR3"
lay() { "$TOOL" "$GROUP" "$P" 2>&1; }
out="$(lay)"
mapfile -t lines < <(grep -o "sudo[^;,)]*" <<<"$out")
[ "${#lines[@]}" -ge 7 ] || fail "the layout gave ${#lines[@]} lines: $out"
for l in "${lines[@]}"; do
  [[ "$l" =~ ^sudo\ \'$TOOL\'\ --(open|remove)\ \'$P/[^\']+\'$ || "$l" =~ ^sudoedit\ \'$P/[^\']+\'$ ]] \
    || fail "a line of the layout is not whole: '$l'"
done
grep -q "chgrp\|chmod\|chown\|sudo rm\|-R " <<<"$out" && fail "the layout tells root to act by a path: $out"
for f in "$D/ROOTS.DBF" "$P/NOTES.INI"; do
  grep -qF -- "--open '$f'" <<<"$out" && fail "the layout gives a line that opens root's $f: $out"
  grep -qF "root's alone, left as it is: $f (-rw------- root:" <<<"$out" || fail "the layout does not name root's $f: $out"
done
grep -qF "$P/NOTES.INI (-rw------- root:root; no program of the office reads settings by this name" <<<"$out" \
  || fail "the layout does not say no program reads NOTES.INI: $out"
given=("sudo '$TOOL' --remove '$D/STARI.DBF'" "sudo '$TOOL' --open '$D/ZATVORENA.DBF'" "sudo '$TOOL' --open '$P/OSNOVKA.INI'"
       "sudo '$TOOL' --remove '$P/ana-dva'" "sudo '$TOOL' --remove '$P/REPORT/oTUDJI.FR3'")
# Every line given for root's files only root may read or write is followed too.
mapfile -t -O "${#given[@]}" given < <(printf '%s\n' "${lines[@]}" | grep -F -e "'$D/ROOTS.DBF'" -e "'$P/NOTES.INI'")
for l in "${given[@]}"; do
  grep -qxF -- "$l" < <(printf '%s\n' "${lines[@]}") || { fail "the layout does not give: $l"; continue; }
  out="$(follow "$l")" || { l="$(seen "$out")" && out="$(follow "$l")"; } || fail "$l: $out"
done
for f in "$D/STARI.DBF" "$P/ana-dva" "$P/REPORT/oTUDJI.FR3"; do
  [ -e "$f" ] && fail "a line to remove left $f"
done
[ "$(stat -c '%g %a' "$D/ZATVORENA.DBF" "$P/OSNOVKA.INI" | tr '\n' ' ')" = "$GID 660 $GID 640 " ] \
  || fail "the lines to open left $(stat -c '%n %g %a' "$D/ZATVORENA.DBF" "$P/OSNOVKA.INI")"
for f in "$D/ROOTS.DBF" "$P/NOTES.INI"; do
  as "$ANA" cat "$f" 2>/dev/null | grep -q secret && fail "ana reads root's $f after the layout's lines"
done
out="$(lay)"
grep -q -- "--open\|--remove" <<<"$out" && fail "a cause stayed: $out"
grep -qF "sudoedit '$P/OSNOVKA.INI'" <<<"$out" || fail "root's own settings opened are not named with sudoedit: $out"

# A folder a group may write that is no office: root's, of another group, with no tool of root's
# in it or above it. The tool by hand refuses each entry in it; a data folder of the office's own
# group elsewhere is the office's (the installed tool stands in the office).
#   entry         what
nooffice=(
  T.DBF           "a table of root's the group may read"
  KORENDIR.INI    "settings of root's the group may write"
  SUB             "a folder of root's"
)
for gid in 12345 "$GID"; do
  rm -rf "$TMP/shared"
  mkdir -p "$TMP/shared/SUB"
  cp "$TMP/table.dbf" "$TMP/shared/T.DBF"
  printf '[SISTEM]\r\n' > "$TMP/shared/KORENDIR.INI"
  chgrp -R "$gid" "$TMP/shared"
  chmod 2775 "$TMP/shared" "$TMP/shared/SUB"
  chmod 0640 "$TMP/shared/T.DBF"
  chmod 0664 "$TMP/shared/KORENDIR.INI"
  set -- "${nooffice[@]}"
  while [ $# -ge 2 ]; do
    entry="$1" what="$2"
    shift 2
    before="$(stat -c '%g %a' "$TMP/shared/$entry")"
    out="$("$TOOL" --open "$TMP/shared/$entry" 2>&1)"
    rc=$?
    if [ "$gid" = 12345 ]; then
      [ "$rc" -eq 1 ] && grep -q "not in an office" <<<"$out" || fail "no office: --open of $what ended $rc: $out"
      [ "$(stat -c '%g %a' "$TMP/shared/$entry")" = "$before" ] || fail "no office: $what was changed"
      out="$("$TOOL" --remove "$TMP/shared/$entry" 2>&1)" && fail "no office: --remove of $what went through: $out"
      [ -e "$TMP/shared/$entry" ] || fail "no office: $what was removed"
    else
      [ "$rc" -eq 0 ] || fail "the office's data folder elsewhere: --open of $what ended $rc: $out"
    fi
  done
done
rm -rf "$TMP/shared"

# The same lines after a member swapped the entry or a folder on its way for a link: nothing of
# root's changes. (Root's own entries cannot be swapped by a member; hers can.)
as "$ANA" sh -c "echo x > '$D/NJEN.DBF'"
chown "$DEPARTED:0" "$D/NJEN.DBF"
out="$(lay)"
l="$(grep -o "sudo '$TOOL' --remove '$D/NJEN.DBF'" <<<"$out")" || fail "no line for the departed user's file: $out"
kept="$(snapshot)"
swap firma-link x
out="$(follow "$l")" && fail "the layout's line went through a swapped folder: $out"
unchanged "layout line, firma-link"
unswap firma-link
rm -f "$D/NJEN.DBF"

# --- what a member puts at a name after her box, before root types its line ----------------------
# Her own settings name a keyboard (her box gives root --settings), or a table is closed (--open);
# she puts at the name a file of root's only root may read (left in a folder of hers), another
# operator's private file, or root's table its own group may read. Root types the line as given
# and confirms nothing that is not the office's: she reads none of it, and it stays as it was.
mkdir -m 0700 "$TMP/ana-drop"
chown "$ANA" "$TMP/ana-drop"
# table ROW: a dBASE table of one field and the record ROW, as the programs make one.
table() {
  python3 -c 'import sys; r = sys.argv[1].encode().ljust(10)[:10]
sys.stdout.buffer.write(bytes([3, 125, 1, 1, 1, 0, 0, 0, 65, 0, 11, 0]) + bytes(20) + b"IME" + bytes(8) + b"C" + bytes(4)
                        + bytes([10]) + bytes(15) + b"\r" + b" " + r + b"\x1a")' "$1"
}
plant() {   # plant WHAT PATH
  case "$1" in
    roots-secret)   printf '[mail]\r\npassword=SECRET-r\r\n' > "$TMP/ana-drop/x" && chmod 0600 "$TMP/ana-drop/x" ;;
    roots-table)    table SECRET-g > "$TMP/ana-drop/x" && chmod 0640 "$TMP/ana-drop/x" ;;
    boris-settings) as "$BORIS" sh -c "umask 077; printf '[mail]\r\npassword=SECRET-b\r\n' > '$D/boris'" && mv "$D/boris" "$TMP/ana-drop/x" ;;
    boris-table)    as "$BORIS" sh -c "umask 077; cat > '$D/boris'" < <(table SECRET-t) && mv "$D/boris" "$TMP/ana-drop/x" ;;
  esac || return 1
  # Moved (not copied) by the member: the file keeps its owner, group and rights.
  as "$ANA" mv -f "$TMP/ana-drop/x" "$2"
}
#  what            verb        at                  the owner --open shows
planted=(
  roots-secret     --settings  "$P/OSNOVKA.INI"    ""
  boris-settings   --settings  "$P/OSNOVKA.INI"    ""
  roots-secret     --open      "$P/OSNOVKA.INI"    "Root's own settings"
  boris-settings   --open      "$D/KORENDIR.INI"   "Settings of bin"
  roots-table      --open      "$D/MASHINE.DBF"    "A table of root"
  boris-table      --open      "$D/MASHINE.DBF"    "A table of bin"
)
set -- "${planted[@]}"
while [ $# -ge 4 ]; do
  what="$1" verb="$2" f="$3" owner="$4"
  shift 4
  c="$what at ${f##*/} ($verb)"
  rm -f "$f"
  case "$f" in
    *.INI) as "$ANA" sh -c "printf '[SISTEM]\r\ntastatura=/usr/bin/xeyes\r\n' > '$f'" ;;
    *)     as "$ANA" sh -c "umask 077; cp '$TMP/table.dbf' '$f'" ;;
  esac
  given="$(line "$verb" "$f")"
  plant "$what" "$f" || { fail "$c: could not plant"; continue; }
  before="$(stat -c '%i %u %g %a %s' "$f")"
  as "$ANA" cat "$f" >/dev/null 2>&1 && fail "$c: ana reads it before the line"
  out="$(follow "$given")" && fail "$c: $verb went through: $out"
  if [ -n "$owner" ]; then
    # Shown to root, with whose it is; root sees it is none of the office's and types no more.
    grep -qF "$owner that the operators cannot read: '$f'" <<<"$out" && grep -q "SECRET-" <<<"$out" \
      && seen "$out" >/dev/null || fail "$c: --open does not show whose it is and what it holds: $out"
  else
    [ "$(wc -l <<<"$out")" = 1 ] && grep -qF "which the office's group cannot read" <<<"$out" && grep -qF "nothing written" <<<"$out" \
      || fail "$c: --settings does not say why it wrote nothing: $out"
  fi
  [ "$(stat -c '%i %u %g %a %s' "$f")" = "$before" ] || fail "$c: the line changed it: $before -> $(stat -c '%i %u %g %a %s' "$f")"
  as "$ANA" grep -rqs "SECRET-" "$P" && fail "$c: ana reads it after the line: $(as "$ANA" grep -rls "SECRET-" "$P")"
  as "$STRANGER" grep -rqs "SECRET-" "$P" && fail "$c: another user reads it after the line"
  rm -f "$f"
done
# Her own settings at the name (the group reads them): the line writes root's own from them.
as "$ANA" sh -c "printf '[SISTEM]\r\ntastatura=/usr/bin/xeyes\r\nusb=F\r\n' > '$P/OSNOVKA.INI'"
out="$(follow "$(line --settings "$P/OSNOVKA.INI")")" || fail "--settings of her own: $out"
[ "$(stat -c '%u %a' "$P/OSNOVKA.INI")" = "0 644" ] && [ "$(cat "$P/OSNOVKA.INI")" = $'[SISTEM]\r\nusb=F\r' ] \
  || fail "--settings of her own: $(cat -A "$P/OSNOVKA.INI")"
# Bytes the group reads that are no settings: nothing written.
rm -f "$P/Ana.INI"
as "$ANA" cp "$TMP/table.dbf" "$P/Ana.INI"
out="$(follow "$(line --settings "$P/Ana.INI")")" && fail "--settings of a table went through: $out"
grep -qF "do not read as settings" <<<"$out" && cmp -s "$P/Ana.INI" "$TMP/table.dbf" || fail "--settings of a table: $out"
rm -f "$P/Ana.INI" "$P/OSNOVKA.INI"

# A folder at a marker's name in the program folder (a data folder of the office holding another
# operator's private folder she could not remove, moved there by a member): the line sets it
# aside beside the name, every file in it kept; the name is free for the programs.
for marker in dbfcontrol adm ADS server.net; do
  moved="$P/FIRME/FIRMA-01/2002"
  mkdir -p "$moved" && cp "$TMP/table.dbf" "$moved/SMENA.DBF" && chgrp -R "$GROUP" "$moved" && chmod 2770 "$moved"
  as "$BORIS" sh -c "umask 077; mkdir '$moved/bin' && echo hers > '$moved/bin/BELESKA.TXT'" || fail "$marker: boris could not make his folder"
  files="$(cd "$moved" && find . -printf '%p %y %u %g %m %s\n' | sort)"
  as "$ANA" mv "$moved" "$P/$marker" || { fail "$marker: ana could not move the data folder"; continue; }
  out="$(follow "$(line --remove "$P/$marker")")" || fail "--remove of a folder at $marker: $out"
  [ -e "$P/$marker" ] || [ -L "$P/$marker" ] && fail "$marker: the folder stays at the marker's name: $out"
  grep -qF "Set aside '$P/$marker'" <<<"$out" || fail "$marker: --remove does not say where it set the folder: $out"
  [ "$(cd "$P/$marker.set-aside" 2>/dev/null && find . -printf '%p %y %u %g %m %s\n' | sort)" = "$files" ] \
    || fail "$marker: the folder set aside is not whole: $(find "$P/$marker.set-aside" -printf '%p %u %m\n')"
  rm -rf "$P/$marker.set-aside"
done

# --- a member races the lines: the entry and a folder on its way swapped back and forth -----------
cat > "$TMP/racer.py" <<'PY'
import os, shutil, sys
stop, ready, data, outside = sys.argv[1:5]
year, table, lock = data, os.path.join(data, "MASHINE.DBF"), os.path.join(data, "KUPON.LCK")
rounds = 0
while not os.path.exists(stop):
    for name, target in ((table, os.path.join(outside, "firma/2001/MASHINE.DBF")), (lock, os.path.join(outside, "dir"))):
        try:
            os.rename(name, name + ".old")
        except OSError:
            pass
        try:
            if name == lock and rounds % 2:
                os.mkdir(name + ".new")
                os.symlink(os.path.join(outside, "secret"), name + ".new/s")
            elif name == table and rounds % 2:
                with open(name + ".new", "w") as made:
                    made.write("hers\n")
            else:
                os.symlink(target, name + ".new")
            os.rename(name + ".new", name)
        except OSError:
            pass
        for old in (name + ".old", name + ".new"):
            if os.path.islink(old) or not os.path.isdir(old):
                try:
                    os.unlink(old)
                except OSError:
                    pass
            else:
                shutil.rmtree(old, ignore_errors=True)
    try:
        os.rename(year, year + ".real")
        os.symlink(os.path.join(outside, "firma/2001"), year)
        os.rename(year, year + ".link")
        os.rename(year + ".real", year)
        os.unlink(year + ".link")
    except OSError:
        pass
    rounds += 1
    if rounds == 2:
        with open(ready, "w") as fifo:
            fifo.write("racing\n")
PY
chmod 0644 "$TMP/racer.py"
mkfifo -m 0666 "$TMP/ready"
setpriv --reuid "$ANA" --regid "$ANA" --groups "$GID" -- /usr/bin/python3 "$TMP/racer.py" "$TMP/stop" "$TMP/ready" "$D" "$OUT" &
racer=$!
read -r ready < "$TMP/ready"
[ "$ready" = racing ] || fail "the racer did not start"
kept="$(snapshot)"
done_lines=0
said=""
for round in $(seq 20); do
  for l in "$(line --remove "$lock")" "$(line --open "$D/MASHINE.DBF")"; do
    out="$(follow "$l")"
    rc=$?
    said+="$out"$'\n'
    [ "$rc" -le 1 ] && [ "$(wc -l <<<"$out")" -le 3 ] || fail "round $round: '$l' ended $rc: $out"
    [ "$rc" -eq 0 ] && done_lines=$((done_lines + 1))
  done
  [ "$(snapshot)" = "$kept" ] || { fail "round $round: root's files changed: $(diff <(echo "$kept") <(snapshot))"; break; }
done
kill -0 "$racer" 2>/dev/null || fail "the racer ended before root's lines did"
touch "$TMP/stop"
wait "$racer" || fail "the racer failed"
racer=""
echo "lines followed under the race: 40, done: $done_lines"
# A folder to remove in stays only where the tool said so (what it could not put back is in it).
for held in $(ls -A "$D" | grep "^\.office-layout\..*\.remove$"); do
  grep -qF "$D/$held" <<<"$said" || fail "a folder to remove in was left unsaid: $held"
done

if [ "$fails" -ne 0 ]; then
  echo "$fails failed"
  exit 1
fi
echo "office tool: all held"
