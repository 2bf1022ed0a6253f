#!/usr/bin/env bash
# office_layout_test.sh: the office scripts/office-layout.sh lays out. A program folder with
# programs, a library, the report engine, templates, root's own files, shared settings, an
# operator's user folder and data is laid out for a group made for the test; then operators
# (system users given that group for the run) try to rename or replace each of root's files, and do
# their day's work: store settings, change one another's user folders and tables. A file
# another user put at a program's name is named and left theirs. Needs root (exit 77: skipped).
set -uo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
if [ "$(id -u)" -ne 0 ]; then
  echo "laying out an office needs root: skipped"
  exit 77
fi
for tool in setpriv groupadd groupdel; do
  command -v "$tool" >/dev/null || { echo "no $tool: skipped"; exit 77; }
done
GROUP="kuponlt$$"
TMP="$(mktemp -d)"
chmod 0755 "$TMP"
trap 'rm -rf "$TMP"; groupdel "$GROUP" 2>/dev/null' EXIT
fails=0
fail() { echo "FAIL: $*"; fails=$((fails + 1)); }

# Users the system knows (a file of a user unknown here is taken over as a copied folder's).
ANA="$(id -u daemon 2>/dev/null)"
BORIS="$(id -u bin 2>/dev/null)"
STRANGER="$(id -u sys 2>/dev/null)"
if [ -z "$ANA" ] || [ -z "$BORIS" ] || [ -z "$STRANGER" ]; then
  echo "no users daemon, bin and sys to act as: skipped"
  exit 77
fi
STRANGER_NAME="$(id -un "$STRANGER")"
P="$TMP/kupon"
mkdir -p "$P/REPORT" "$P/FIRME/FIRMA-01/2001" "$P/root" "$P/ana"
for f in KUPON1 KUPON1_prenos database_change libkupon_runtime.so KORENDIR9.DLL; do
  printf '#!/bin/sh\necho root\n' > "$P/$f"
  chmod 0755 "$P/$f"
done
echo demo > "$P/.demo-folder"
echo log > "$P/demo-generation.log"
printf '[KUPON]\r\nsmena=1\r\n' > "$P/KUPON1.INI"
echo template > "$P/REPORT/oRADNICI.FR3"
echo table > "$P/FIRME/FIRMA-01/2001/SMENA.DBF"
echo server > "$P/root/SERVER.DBF"
echo server > "$P/ana/SERVER.DBF"
chown -R "$ANA" "$P/ana"
# A file another user put at a program's name before the layout.
chown "$STRANGER" "$P/KUPON1_prenos"

out="$(bash "$ROOT/scripts/office-layout.sh" "$GROUP" "$P" 2>&1)"
rc=$?
[ "$rc" -eq 0 ] || fail "the layout ended $rc: $out"
GID="$(getent group "$GROUP" | cut -d: -f3)"
[ -n "$GID" ] || { echo "FAIL: no group $GROUP made"; exit 1; }
grep -qF "NOT root's, left to $STRANGER_NAME: $P/KUPON1_prenos" <<<"$out" \
  || fail "the stranger's file at a program's name is not named: $out"
[ "$(stat -c %u "$P/KUPON1_prenos")" = "$STRANGER" ] || fail "the stranger's file was made root's"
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
  as "$who" mv "$P/demo-generation.log" "$P/dbfcontrol" && fail "$who renamed root's log to a marker"
  as "$who" mv "$P/root" "$P/stari" && fail "$who moved root's user folder away"
  as "$who" mv "$P/REPORT" "$P/stari" && fail "$who moved REPORT away"
  as "$who" sh -c "echo x > '$P/REPORT/novi.FR3'" && fail "$who put a template into REPORT"
  as "$who" mv "$P/FIRME/FIRMA-01/2001/SMENA.DBF" "$P/root/SERVER2.DBF" && fail "$who moved a table into root's folder"
done
# A user known here keeps what they made; none of it became root's.
[ "$(stat -c %u "$P/ana/SERVER.DBF")" = "$ANA" ] || fail "the operator's file was taken over"
# The day's work: settings, one another's user folders and tables.
as "$ANA" sh -c "printf 'smena=2\r\n' >> '$P/KUPON1.INI'" || fail "ana cannot write the shared settings"
as "$BORIS" sh -c "printf 'smena=3\r\n' >> '$P/KUPON1.INI'" || fail "boris cannot write the shared settings"
as "$BORIS" sh -c "echo x > '$P/ana/T.TXT' && mv '$P/ana/T.TXT' '$P/ana/U.TXT'" || fail "boris cannot work in ana's folder"
as "$BORIS" sh -c "echo x > '$P/FIRME/FIRMA-01/2001/SMENA.NEW' && mv '$P/FIRME/FIRMA-01/2001/SMENA.NEW' '$P/FIRME/FIRMA-01/2001/SMENA.DBF'" \
  || fail "boris cannot write a table anew"
as "$ANA" sh -c "echo x >> '$P/FIRME/FIRMA-01/2001/SMENA.DBF'" || fail "ana cannot write boris's table"
as "$ANA" mkdir "$P/FIRME/FIRMA-02" || fail "ana cannot make a data folder"
as "$BORIS" mkdir "$P/boris" || fail "boris cannot make his user folder"
[ "$(stat -c %G "$P/boris")" = "$GROUP" ] || fail "boris's folder is not the group's"
# Outside the group: nothing.
as "$STRANGER" sh -c "echo x > '$P/novo'" && fail "a user outside the group wrote the folder"
as "$STRANGER" sh -c "echo x >> '$P/KUPON1.INI'" && fail "a user outside the group wrote the settings"

# What the layout says it did.
for line in "Only root may replace, rename or remove" "./KUPON1" "./REPORT/" "./root/" "./KUPON1.INI" "./FIRME/"; do
  grep -qF -- "$line" <<<"$out" || fail "the layout does not show '$line'"
done
# Run again (a new version, a new operator): what the operators made stays theirs and the
# group's to write.
before="$(find "$P" -printf '%p %u\n' | sort)"
bash "$ROOT/scripts/office-layout.sh" "$GROUP" "$P" >/dev/null 2>&1 || fail "the second layout failed"
after="$(find "$P" -printf '%p %u\n' | sort)"
[ "$before" = "$after" ] || fail "a second layout changed owners: $(diff <(echo "$before") <(echo "$after"))"
[ "$(stat -c %a "$P/boris")" = 2775 ] || fail "boris's folder is not the group's to write: $(stat -c %a "$P/boris")"
# Not a folder, a link, or a folder under one others may change: refused.
ln -s "$P" "$TMP/link"
bash "$ROOT/scripts/office-layout.sh" "$GROUP" "$TMP/link" >/dev/null 2>&1 && fail "a link was laid out"
mkdir -p "$TMP/open/kupon"; chmod 0777 "$TMP/open"
bash "$ROOT/scripts/office-layout.sh" "$GROUP" "$TMP/open/kupon" >/dev/null 2>&1 && fail "a folder under an open folder was laid out"

if [ "$fails" -ne 0 ]; then
  echo "$fails failed"
  exit 1
fi
echo "office layout: all held"
