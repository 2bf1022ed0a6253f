#!/usr/bin/env bash
# office_layout_test.sh: the office scripts/office-layout.sh lays out. A program folder with
# programs, a library, the report engine, templates, root's own files, shared settings, an
# operator's user folder and data is laid out for a group made for the test; then operators
# (system users given that group for the run) try to rename or replace each of root's files, and do
# their day's work: store settings, change one another's user folders and tables. What the layout
# must not take over (another user's file at a program's name, the files a user unknown here left
# that are not of the office's group, a second name of a file the group may write, a settings file
# named in another case) is named and left as it is, and a user outside the group reads nothing of
# the office's data. What a removed member left (the office's group) is handed to the office. Last, an operator
# renames links to root's files outside the office back and forth while root lays the office out
# again and again: nothing outside changes, and the program folder stays sticky. Needs root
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
GROUP="kuponlt$$"
TMP="$(mktemp -d)"
chmod 0755 "$TMP"
racer=""
holder=""
cleanup() {
  [ -n "$racer" ] && { touch "$TMP/stop"; wait "$racer" 2>/dev/null; }
  [ -n "$holder" ] && kill "$holder" 2>/dev/null
  rm -rf "$TMP"
  groupdel "$GROUP" 2>/dev/null
}
trap cleanup EXIT
fails=0
fail() { echo "FAIL: $*"; fails=$((fails + 1)); }

# Users the system knows, as the office's operators and one outside it.
ANA="$(id -u daemon 2>/dev/null)"
BORIS="$(id -u bin 2>/dev/null)"
STRANGER="$(id -u sys 2>/dev/null)"
if [ -z "$ANA" ] || [ -z "$BORIS" ] || [ -z "$STRANGER" ]; then
  echo "no users daemon, bin and sys to act as: skipped"
  exit 77
fi
STRANGER_NAME="$(id -un "$STRANGER")"
# A user that left (userdel): a number no user of this system has.
DEPARTED=4242
while getent passwd "$DEPARTED" >/dev/null; do DEPARTED=$((DEPARTED + 1)); done

P="$TMP/kupon"
D="$P/FIRME/FIRMA-01/2001"
mkdir -p "$P/REPORT" "$D" "$P/root" "$P/ana"
for f in KUPON1 KUPON1_prenos database_change libkupon_runtime.so KORENDIR9.DLL; do
  printf '#!/bin/sh\necho root\n' > "$P/$f"
  chmod 0755 "$P/$f"
done
echo demo > "$P/.demo-folder"
echo log > "$P/demo-generation.log"
printf '[KUPON]\r\nsmena=1\r\n' > "$P/KUPON1.INI"
echo template > "$P/REPORT/oRADNICI.FR3"
echo table > "$D/SMENA.DBF"
echo server > "$P/root/SERVER.DBF"
echo server > "$P/ana/SERVER.DBF"
chown -R "$ANA" "$P/ana"
# A file another user put at a program's name before the layout.
chown "$STRANGER" "$P/KUPON1_prenos"
# What a departed operator left: files at a marker's and a program's name, a table, a folder.
echo departed > "$P/dbfcontrol"
printf '#!/bin/sh\necho departed\n' > "$P/alat"
echo table > "$D/STARI.DBF"
mkdir "$P/stari"
chmod 0775 "$P/alat"
chmod 0664 "$D/STARI.DBF"
chown "$DEPARTED" "$P/dbfcontrol" "$P/alat" "$D/STARI.DBF" "$P/stari"
# Settings named in another case than the usual.
printf '[SISTEM]\r\n' > "$P/Osnovka.Ini"
chmod 0644 "$P/Osnovka.Ini"

modes() { stat -c '%a %u:%g' -- "$@"; }
out="$(bash "$ROOT/scripts/office-layout.sh" "$GROUP" "$P" daemon bin 2>&1)"
rc=$?
[ "$rc" -eq 0 ] || fail "the layout ended $rc: $out"
GID="$(getent group "$GROUP" | cut -d: -f3)"
[ -n "$GID" ] || { echo "FAIL: no group $GROUP made"; exit 1; }
grep -qF "NOT root's, left to $STRANGER_NAME: $P/KUPON1_prenos" <<<"$out" \
  || fail "the stranger's file at a program's name is not named: $out"
[ "$(stat -c %u "$P/KUPON1_prenos")" = "$STRANGER" ] || fail "the stranger's file was made root's"
# The departed user's files (not of the office's group: another computer's, say) stay theirs, as
# they were, each named with the office's tool's line that removes it; none is to be taken over.
for f in dbfcontrol alat stari FIRME/FIRMA-01/2001/STARI.DBF; do
  [ "$(stat -c %u "$P/$f")" = "$DEPARTED" ] || fail "the departed user's $f was taken over: $(modes "$P/$f")"
  grep -qF "left to uid $DEPARTED (unknown here" <<<"$(grep -F "$P/$f (remove it: sudo bash '$ROOT/scripts/office-layout.sh' --remove '$P/$f'" <<<"$out")" \
    || fail "the departed user's $f is not named with its removal: $out"
done
grep -qF "chown -R" <<<"$out" && fail "the layout tells to take a folder over: $out"
[ "$(stat -c %a "$P/alat")" = 775 ] || fail "the departed user's program was changed: $(modes "$P/alat")"
sed -n '/^Only root/,/^The operators/p' <<<"$out" | grep -qF "./alat" && fail "the departed user's program is listed as root's"
# A settings file in another case is shared settings.
[ "$(stat -c '%a %G' "$P/Osnovka.Ini")" = "664 $GROUP" ] || fail "Osnovka.Ini is not shared settings: $(modes "$P/Osnovka.Ini")"
# The last line says what the program folder is now.
last="$(tail -n 1 <<<"$out")"
[[ "$last" == "  $(stat -c %A "$P") root:$GROUP $P (sticky: "* ]] || fail "the last line does not show the folder as it is: $last"
chown root "$P/KUPON1_prenos"; chmod 0755 "$P/KUPON1_prenos"

# as USER CMD...: runs CMD as an operator of the office (or, with STRANGER, outside it).
as() {
  local uid="$1"; shift
  local groups="$GID"
  [ "$uid" = "$STRANGER" ] && groups="$STRANGER"
  # umask 0002: what they make the group may write, as the programs give it in an office.
  setpriv --reuid "$uid" --regid "$uid" --groups "$groups" -- sh -c 'umask 002; exec "$@"' sh "$@" 2>/dev/null
}
for who in "$ANA" "$BORIS"; do
  for name in KUPON1 KUPON1_prenos database_change libkupon_runtime.so KORENDIR9.DLL .demo-folder \
              demo-generation.log REPORT/oRADNICI.FR3 root/SERVER.DBF; do
    as "$who" mv "$P/$name" "$P/moved" && { fail "$who renamed $name"; mv "$P/moved" "$P/$name"; }
    as "$who" sh -c "echo theirs > '$P/$name'" && fail "$who wrote over $name"
  done
  # root's log under a marker's name; a folder in the place of root's user folder or REPORT.
  as "$who" mv "$P/demo-generation.log" "$P/adm" && fail "$who renamed root's log to a marker"
  as "$who" mv "$P/root" "$P/stari2" && fail "$who moved root's user folder away"
  as "$who" mv "$P/REPORT" "$P/stari2" && fail "$who moved REPORT away"
  as "$who" sh -c "echo x > '$P/REPORT/novi.FR3'" && fail "$who put a template into REPORT"
  as "$who" mv "$D/SMENA.DBF" "$P/root/SERVER2.DBF" && fail "$who moved a table into root's folder"
done
# A user known here keeps what they made; none of it became root's.
[ "$(stat -c %u "$P/ana/SERVER.DBF")" = "$ANA" ] || fail "the operator's file was taken over"
# The day's work: settings, one another's user folders and tables.
as "$ANA" sh -c "printf 'smena=2\r\n' >> '$P/KUPON1.INI'" || fail "ana cannot write the shared settings"
as "$BORIS" sh -c "printf 'smena=3\r\n' >> '$P/KUPON1.INI'" || fail "boris cannot write the shared settings"
as "$BORIS" sh -c "echo x > '$P/ana/T.TXT' && mv '$P/ana/T.TXT' '$P/ana/U.TXT'" || fail "boris cannot work in ana's folder"
as "$BORIS" sh -c "echo x > '$D/SMENA.NEW' && mv '$D/SMENA.NEW' '$D/SMENA.DBF'" || fail "boris cannot write a table anew"
as "$ANA" sh -c "echo x >> '$D/SMENA.DBF'" || fail "ana cannot write boris's table"
as "$ANA" mkdir "$P/FIRME/FIRMA-02" || fail "ana cannot make a data folder"
as "$BORIS" mkdir "$P/boris" || fail "boris cannot make his user folder"
[ "$(stat -c %G "$P/boris")" = "$GROUP" ] || fail "boris's folder is not the group's"
# Outside the group: nothing to write, and nothing of the data or the user folders to read; the
# program folder itself is open to them (they start a program and are refused by it).
as "$STRANGER" sh -c "echo x > '$P/novo'" && fail "a user outside the group wrote the folder"
as "$STRANGER" sh -c "echo x >> '$P/KUPON1.INI'" && fail "a user outside the group wrote the settings"
for f in "$D/SMENA.DBF" "$P/ana/SERVER.DBF" "$P/root/SERVER.DBF"; do
  as "$STRANGER" cat "$f" >/dev/null && fail "a user outside the group read $f"
done
as "$STRANGER" ls "$P/FIRME" >/dev/null && fail "a user outside the group lists the data"
as "$STRANGER" test -x "$P/KUPON1" || fail "a user outside the group cannot reach the programs"

# An operator leaves: her account is removed (her number unknown here), her settings, her user
# folder, her tables (one set-group-id) and her link keep the office's group. The layout, run
# again, hands them to the office: root's, the office's group, the group's write, no set-id bit;
# her user folder set aside under a name that says whose it was; her link removed. Nothing of the
# office keeps her number, which the system may give the next user it makes.
as "$ANA" sh -c "printf '[SISTEM]\r\n' > '$P/Vesna.ini' && mkdir '$P/vesna' && echo x > '$P/vesna/SERVER.DBF' && echo x > '$D/VESNA.DBF' && echo x > '$D/VESNA2.DBF' && ln -s /etc/passwd '$D/vesna-link'" \
  || fail "ana could not make the files the leaving operator leaves"
chown -h "$DEPARTED" "$P/Vesna.ini" "$P/vesna" "$P/vesna/SERVER.DBF" "$D/VESNA.DBF" "$D/VESNA2.DBF" "$D/vesna-link"
chmod 2775 "$D/VESNA2.DBF"
out2="$(bash "$ROOT/scripts/office-layout.sh" "$GROUP" "$P" 2>&1)" || fail "the layout after an operator left failed: $out2"
aside="vesna.removed-uid-$DEPARTED"
[ -e "$P/vesna" ] && fail "the departed member's user folder was not set aside: $out2"
for want in "664 0:$GID Vesna.ini" "2770 0:$GID $aside" "660 0:$GID $aside/SERVER.DBF" "660 0:$GID FIRME/FIRMA-01/2001/VESNA.DBF" \
            "770 0:$GID FIRME/FIRMA-01/2001/VESNA2.DBF"; do
  [ "$(cd "$P" && stat -c '%a %u:%g %n' "${want#* * }")" = "$want" ] \
    || fail "the departed member's ${want#* * } is $(cd "$P" && stat -c '%a %u:%g' "${want#* * }"), not ${want% *}"
  grep -qF "handed to the office: $P/${want#* * }" <<<"$out2" || fail "${want#* * } is not said to be handed over: $out2"
done
[ -L "$D/vesna-link" ] && fail "the departed member's link stayed"
grep -qF "link (uid $DEPARTED), removed: $D/vesna-link (it led to '/etc/passwd'" <<<"$out2" || fail "the link's removal is not said: $out2"
grep -qF "$P/vesna/ is now $P/$aside/" <<<"$out2" || fail "the folder set aside is not said: $out2"
[ -z "$(find "$P" -uid "$DEPARTED" -gid "$GID")" ] || fail "entries keep the departed member's number: $(find "$P" -uid "$DEPARTED" -gid "$GID")"
sed -n '/^The operators write these together/,$p' <<<"$out2" | grep -qF "./Vesna.ini" \
  || fail "the departed member's settings are not the operators': $out2"
out2="$(bash "$ROOT/scripts/office-layout.sh" "$GROUP" "$P" 2>&1)" || fail "the layout after the hand-over failed: $out2"
grep -q "handed\|set aside\|$aside/ (" <<<"$out2" && fail "the next layout did it again, or names the folder set aside: $out2"
rm -rf "$P/Vesna.ini" "$P/$aside" "$D/VESNA.DBF" "$D/VESNA2.DBF"

# What the layout says it did.
for line in "Only root may replace, rename or remove" "./KUPON1" "./REPORT/" "./root/" "./KUPON1.INI" "./FIRME/"; do
  grep -qF -- "$line" <<<"$out" || fail "the layout does not show '$line'"
done

# Second names, and names with control characters, an operator made; a marker of root's the
# group may write (as root's start makes what the operators share), in another case, written by
# an operator: made root's alone it would count as root's own.
echo adm > "$P/ADM"
chgrp "$GROUP" "$P/ADM"
chmod 0664 "$P/ADM"
as "$ANA" sh -c "echo theirs > '$P/ADM'" || fail "ana could not write the group's ADM"
as "$ANA" ln "$P/KUPON1.INI" "$P/dbfcontrol2" || fail "ana could not make a second name of the shared settings"
as "$ANA" ln "$P/KUPON1.INI" "$P/ana/adm" || fail "ana could not make a second name in her folder"
planted=$'x\nNOT root\'s, left to nobody: passwd'
as "$ANA" sh -c "echo x > \"\$1\"" sh "$P/$planted" || fail "ana could not make a file with a line end in its name"
# Run again (a new version, a new operator): what the operators made stays theirs and the
# group's to write.
before="$(find "$P" -printf '%p %u\n' | sort)"
out="$(bash "$ROOT/scripts/office-layout.sh" "$GROUP" "$P" 2>&1)" || fail "the second layout failed: $out"
after="$(find "$P" -printf '%p %u\n' | sort)"
[ "$before" = "$after" ] || fail "a second layout changed owners: $(diff <(echo "$before") <(echo "$after"))"
[ "$(stat -c %a "$P/boris")" = 2770 ] || fail "boris's folder is not the group's alone: $(stat -c %a "$P/boris")"
[ "$(stat -c %a "$P/KUPON1.INI")" = 664 ] || fail "the settings with a second name were made root's alone: $(modes "$P/KUPON1.INI")"
grep -qF "3 names, left as it is: $P/dbfcontrol2" <<<"$out" || fail "the second name is not named: $out"
[ "$(stat -c %a "$P/ADM")" = 664 ] || fail "ADM, written by the group, was made root's alone: $(modes "$P/ADM")"
grep -qF 'x\x0ANOT root' <<<"$out" || fail "a line end in a name is not shown escaped: $out"
grep -q "^NOT root's, left to nobody" <<<"$out" && fail "a name's line end starts a line of its own: $out"
rm -f "$P/dbfcontrol2" "$P/ana/adm" "$P/$planted"

# Root's files an operator moved in from a folder of her own (where `sudo` left them): a note
# and settings only root may read, a set-uid program and a file of root's group; and a folder of
# root's alone at the top. The layout changes none of them and names each; what root's own runs
# make in the office (a table, a data folder) still gets the group's write.
H="$TMP/home-ana"
mkdir -m 0700 "$H"
chown "$ANA" "$H"
echo secret > "$H/rootnote"
printf '[SISTEM]\r\n' > "$H/steal.INI"
printf '#!/bin/sh\n' > "$H/rootsuid"
echo root > "$H/rootread"
chmod 0600 "$H/rootnote" "$H/steal.INI"
chmod 4755 "$H/rootsuid"
{ as "$ANA" mv "$H/rootnote" "$D/rootnote" && as "$ANA" mv "$H/steal.INI" "$P/steal.INI" \
  && as "$ANA" mv "$H/rootsuid" "$P/FIRME/rootsuid" && as "$ANA" mv "$H/rootread" "$P/ana/rootread"; } \
  || fail "ana could not move root's files into the office"
mkdir -m 0700 "$P/backup-root"
echo secret > "$P/backup-root/key"
chmod 0600 "$P/backup-root/key"
echo table > "$D/ROOTT.DBF"
chmod 0644 "$D/ROOTT.DBF"
mkdir -m 0755 "$P/FIRME/FIRMA-03"
kept=("$D/rootnote" "$P/steal.INI" "$P/FIRME/rootsuid" "$P/ana/rootread" "$P/backup-root" "$P/backup-root/key")
before="$(modes "${kept[@]}")"
out="$(bash "$ROOT/scripts/office-layout.sh" "$GROUP" "$P" 2>&1)" || fail "the layout over root's files failed: $out"
[ "$(modes "${kept[@]}")" = "$before" ] \
  || fail "root's files moved in were changed: $(diff <(echo "$before") <(modes "${kept[@]}"))"
for f in "$D/rootnote" "$P/steal.INI" "$P/FIRME/rootsuid" "$P/ana/rootread"; do
  grep -qF "root's alone, left as it is: $f (" <<<"$out" || fail "$f is not named as root's alone: $out"
done
grep -qF "left as it is: $P/backup-root/ (" <<<"$out" || fail "root's folder at the top is not named: $out"
grep -qF "./steal.INI" <<<"$out" && fail "root's moved-in settings are listed as the office's: $out"
as "$ANA" cat "$D/rootnote" >/dev/null && fail "ana read root's note"
as "$ANA" cat "$P/backup-root/key" >/dev/null && fail "ana read root's file in root's folder"
as "$ANA" sh -c "echo x >> '$P/FIRME/rootsuid'" && fail "ana wrote root's set-uid program"
as "$STRANGER" cat "$P/steal.INI" >/dev/null && fail "a user outside the group read root's settings"
[ "$(modes "$D/ROOTT.DBF" "$P/FIRME/FIRMA-03")" = "$(printf '660 0:%s\n2770 0:%s' "$GID" "$GID")" ] \
  || fail "root's table and data folder made in the office are not the group's: $(modes "$D/ROOTT.DBF" "$P/FIRME/FIRMA-03")"
rm -rf "$P/backup-root" "$D/rootnote" "$P/steal.INI" "$P/FIRME/rootsuid" "$P/ana/rootread"

# An operator holds write leases on three files of hers (in the data, her user folder and the
# program folder): the layout only looks at them, so it neither waits for them nor breaks a lease.
cat > "$TMP/holder.py" <<'PY'
import fcntl, os, signal, sys
broken = []
signal.signal(signal.SIGIO, lambda *_: broken.append(1))
held = []
try:
    for path in sys.argv[1:]:
        with open(path, "w") as made:
            made.write("x\n")
        fd = os.open(path, os.O_RDONLY)
        fcntl.fcntl(fd, fcntl.F_SETLEASE, fcntl.F_WRLCK)
        held.append(fd)
except OSError as error:
    print("no lease: %s" % error, flush=True)
    sys.exit(0)
print("held", flush=True)
sys.stdin.readline()
still = sum(fcntl.fcntl(fd, fcntl.F_GETLEASE) == fcntl.F_WRLCK for fd in held)
print("broken" if broken else "held %d" % still, flush=True)
PY
chmod 0644 "$TMP/holder.py"
coproc HOLDER { setpriv --reuid "$ANA" --regid "$ANA" --groups "$GID" -- /usr/bin/python3 "$TMP/holder.py" \
  "$D/LEASE.DBF" "$P/ana/LEASE.TXT" "$P/lease.INI" 2>&1; }
holder=$HOLDER_PID
read -r line <&"${HOLDER[0]}"
if [ "$line" = held ]; then
  out="$(bash "$ROOT/scripts/office-layout.sh" "$GROUP" "$P" 2>&1)" || fail "the layout beside the leases failed: $out"
  echo check >&"${HOLDER[1]}"
  read -r line <&"${HOLDER[0]}"
  [ "$line" = "held 3" ] || fail "the layout broke the operator's leases: $line"
else
  echo "leases cannot be held here ($line): that part skipped"
fi
wait "$holder"
holder=""
rm -f "$D/LEASE.DBF" "$P/ana/LEASE.TXT" "$P/lease.INI"

# Not a folder, a link, or a folder under one others may change: refused.
ln -s "$P" "$TMP/link"
bash "$ROOT/scripts/office-layout.sh" "$GROUP" "$TMP/link" >/dev/null 2>&1 && fail "a link was laid out"
mkdir -p "$TMP/open/kupon"; chmod 0777 "$TMP/open"
bash "$ROOT/scripts/office-layout.sh" "$GROUP" "$TMP/open/kupon" >/dev/null 2>&1 && fail "a folder under an open folder was laid out"
[ "$(stat -c %a "$TMP/open/kupon")" = 755 ] || fail "the refused folder was changed"

# A racing operator: in each folder ana may write, she renames a name of her own and a link
# to a file or folder of root's outside the office (or to the program folder itself) back and
# forth, while root lays the office out again and again.
OUT="$TMP/outside"
mkdir -p "$OUT/dir"
echo secret > "$OUT/secret"
echo secret > "$OUT/dir/secret"
printf '#!/bin/sh\n' > "$OUT/suid"
chmod 0600 "$OUT/secret" "$OUT/dir/secret"
chmod 0700 "$OUT/dir"
chmod 4755 "$OUT/suid"
outside() { stat -c '%n %a %u:%g %s' "$OUT/secret" "$OUT/dir" "$OUT/dir/secret" "$OUT/suid"; }
outside_before="$(outside)"
cat > "$TMP/racer.py" <<'PY'
import os, sys
stop, ready, targets, folders = sys.argv[1], sys.argv[2], sys.argv[3:7], sys.argv[7:]
pairs = []
for folder in folders:
    for i, target in enumerate(targets):
        name = os.path.join(folder, "r%d" % i)
        if os.path.isdir(target):
            os.mkdir(name)
        else:
            open(name, "w").close()
        os.symlink(target, name + ".l")
        pairs.append((name, name + ".l", name + ".t"))
rounds = 0
while not os.path.exists(stop):
    for a, b, t in pairs:
        os.rename(a, t)
        os.rename(b, a)
        os.rename(t, b)
    rounds += 1
    if rounds == 1:
        with open(ready, "w") as fifo:
            fifo.write("racing\n")
PY
chmod 0644 "$TMP/racer.py"
mkfifo "$TMP/ready"
chmod 0666 "$TMP/ready"
setpriv --reuid "$ANA" --regid "$ANA" --groups "$GID" -- /usr/bin/python3 "$TMP/racer.py" "$TMP/stop" "$TMP/ready" \
  "$OUT/secret" "$OUT/dir" "$OUT/suid" "$P" "$P" "$P/FIRME" "$D" "$P/ana" &
racer=$!
read -r line < "$TMP/ready"
[ "$line" = racing ] || fail "the racer did not start"
for round in $(seq 10); do
  bash "$ROOT/scripts/office-layout.sh" "$GROUP" "$P" >"$TMP/race.out" 2>&1 || fail "layout $round under the race failed: $(cat "$TMP/race.out")"
  [ "$(outside)" = "$outside_before" ] || { fail "layout $round changed root's files outside: $(outside)"; break; }
  [ "$(stat -c %a "$P")" = 3775 ] || { fail "layout $round left the folder $(stat -c %a "$P")"; break; }
done
kill -0 "$racer" 2>/dev/null || fail "the racer ended before the layouts did"
touch "$TMP/stop"
wait "$racer" || fail "the racer failed"
racer=""
[ "$(tail -n 1 "$TMP/race.out")" = "  drwxrwsr-t root:$GROUP $P (sticky: each makes files there, renames only their own)" ] \
  || fail "the last layout under the race ended: $(tail -n 1 "$TMP/race.out")"

if [ "$fails" -ne 0 ]; then
  echo "$fails failed"
  exit 1
fi
echo "office layout: all held"
