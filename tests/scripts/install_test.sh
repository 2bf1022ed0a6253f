#!/usr/bin/env bash
# install_test.sh: scripts/install.sh writes a build's programs, engine, libraries, help and
# templates into a program folder as new files of root's renamed over their names. What an
# operator left at those names (a link to a file of root's elsewhere, a second name of one, a
# FIFO, a file of their own) is replaced, never written or followed; a folder another user may
# change, a REPORT/ that is not root's alone, a folder at a program's name or a build without
# its programs is refused with nothing changed. Needs root (exit 77: skipped).
set -uo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
if [ "$(id -u)" -ne 0 ]; then
  echo "installing a program folder needs root: skipped"
  exit 77
fi
for tool in groupadd groupdel usermod mkfifo /usr/bin/python3; do
  command -v "$tool" >/dev/null || { echo "no $tool: skipped"; exit 77; }
done
OPERATOR="$(id -u daemon 2>/dev/null)"
[ -n "$OPERATOR" ] || { echo "no user daemon to act as: skipped"; exit 77; }
GROUP="kuponit$$"
TMP="$(mktemp -d)"
chmod 0755 "$TMP"
trap 'rm -rf "$TMP"; groupdel "$GROUP" 2>/dev/null' EXIT
groupadd "$GROUP" && usermod -aG "$GROUP" daemon || { echo "FAIL: no group for the test"; exit 1; }
fails=0
fail() { echo "FAIL: $*"; fails=$((fails + 1)); }
run_install() { timeout 120 bash "$ROOT/scripts/install.sh" "$@" 2>&1; }

# A build of small stand-ins.
B="$TMP/build"
mkdir -p "$B/bin"
for f in KUPON1 KUPON1_prenos database_change KORENDIR9.DLL libkupon_extra.so KUPON1.PDF; do
  echo "new $f" > "$B/bin/$f"
done
echo "a test program" > "$B/bin/test_other"   # not a program folder's file
programs="KUPON1 KUPON1_prenos database_change KORENDIR9.DLL libkupon_extra.so"
templates="$(cd "$ROOT/resources/REPORT" && ls)"

# installed FOLDER: each file is the build's, root's, of one name, with its mode.
installed() {
  local f want
  for f in $programs KUPON1.PDF; do
    want=755; [ "$f" = KUPON1.PDF ] && want=644
    [ "$(stat -c '%F %u %h %a' "$1/$f" 2>/dev/null)" = "regular file 0 1 $want" ] \
      || fail "$1/$f is not installed: $(stat -c '%F %u %h %a' "$1/$f" 2>&1)"
    cmp -s "$B/bin/$f" "$1/$f" || fail "$1/$f is not the build's"
  done
  # The office's own tool: this checkout's script, root's, of one name, only root may write it.
  [ "$(stat -c '%F %u %h %a' "$1/office-layout" 2>/dev/null)" = "regular file 0 1 755" ] \
    || fail "$1/office-layout is not installed: $(stat -c '%F %u %h %a' "$1/office-layout" 2>&1)"
  cmp -s "$ROOT/scripts/program_folder.py" "$1/office-layout" || fail "$1/office-layout is not the checkout's tool"
  # There is no Advantage client here: the marker that says so, so that the programs start.
  [ "$(stat -c '%F %u %h %a %s' "$1/ADSNO" 2>/dev/null)" = "regular empty file 0 1 644 0" ] \
    || fail "$1/ADSNO is not installed: $(stat -c '%F %u %h %a %s' "$1/ADSNO" 2>&1)"
  for f in $templates; do
    [ "$(stat -c '%F %u %a' "$1/REPORT/$f")" = "regular file 0 644" ] || fail "template $f is not installed"
    cmp -s "$ROOT/resources/REPORT/$f" "$1/REPORT/$f" || fail "template $f is not the checkout's"
  done
  [ -e "$1/test_other" ] && fail "a test program was installed"
  ls -A "$1" "$1/REPORT" | grep -q '\.new$' && fail "a temporary file was left in $1"
}

# A new folder: made, and filled.
out="$(umask 077; run_install "$B" "$TMP/new/kupon")" || fail "a new folder was not installed: $out"
installed "$TMP/new/kupon"
for d in new new/kupon new/kupon/REPORT; do
  [ "$(stat -c %a "$TMP/$d")" = 755 ] || fail "$d/ is not 755 under umask 077: $(stat -c %a "$TMP/$d")"
done

# An office's folder (sticky, the group's to write), where an operator put a link to a
# root's file outside at a program's name and at the office's tool's, a second name of another
# at the engine's, a FIFO at a program's, their own file at a library's, and a link at a
# template's name.
OUT="$TMP/outside"
mkdir -p "$OUT"
echo secret > "$OUT/secret"
echo hard > "$OUT/hard"
chmod 0600 "$OUT/secret" "$OUT/hard"
P="$TMP/office"
mkdir -p "$P"
run_install "$B" "$P" >/dev/null || fail "the office's folder was not installed first"
chgrp "$GROUP" "$P"
chmod 3775 "$P"
rm -f "$P/KUPON1" "$P/KORENDIR9.DLL" "$P/database_change" "$P/libkupon_extra.so" "$P/REPORT/oRADNICI.FR3"
ln -s "$OUT/secret" "$P/KUPON1"
ln "$OUT/hard" "$P/KORENDIR9.DLL"
mkfifo "$P/database_change"
echo theirs > "$P/libkupon_extra.so"
chown "$OPERATOR" "$P/libkupon_extra.so" "$P/database_change"
ln -s "$OUT/secret" "$P/REPORT/oRADNICI.FR3"
rm -f "$P/office-layout"
ln -s "$OUT/secret" "$P/office-layout"
outside() { stat -c '%n %a %u %s %Y' "$OUT/secret" "$OUT/hard"; cat "$OUT/secret" "$OUT/hard"; }
before="$(outside)"
out="$(run_install "$B" "$P")" || fail "the office's folder was refused: $out"
installed "$P"
[ "$(outside)" = "$before" ] || fail "a file outside was changed: $(outside)"
[ "$(stat -c %a "$P")" = 3775 ] || fail "the office's folder was changed: $(stat -c %a "$P")"
grep -qxF "An office: lay it out again: sudo '$P/office-layout' $GROUP '$P'" <<<"$out" \
  || fail "the office is not told to be laid out again, whole: $out"

# What a stopped install left half-written beside a name it writes (.NAME.<12 hex>.new, root's,
# one name) goes with the next install, in the program folder and in REPORT/; nothing else of
# that look does: an operator's file, a name the install does not write, another shape, a second
# name of a file elsewhere, a link.
hex=0123456789ab
for f in "$P/.KUPON1.$hex.new" "$P/.KORENDIR9.DLL.$hex.new" "$P/.ADSNO.$hex.new" "$P/.libkupon_extra.so.$hex.new" \
         "$P/REPORT/.oRADNICI.FR3.$hex.new"; do
  echo half > "$f"
  chmod 0600 "$f"
done
touch -d @1000000000 "$P/.KUPON1.$hex.new"
others=(".KUPON1.fedcba987654.new" ".nije_nas.$hex.new" ".KUPON1.0123.new" ".KUPON1.0123456789AB.new"
        "KUPON1.$hex.new" ".KORENDIR9.DLL.fedcba987654.new" ".KUPON1_prenos.$hex.new")
echo theirs > "$P/${others[0]}"
chown "$OPERATOR" "$P/${others[0]}"
for f in "${others[@]:1:4}"; do echo root > "$P/$f"; done
ln "$OUT/hard" "$P/${others[5]}"
ln -s "$OUT/secret" "$P/${others[6]}"
kept() { (cd "$P" && stat -c '%n %u %h %i %s' -- "${others[@]}"); }
kept_before="$(kept)"
before="$(outside)"
out="$(run_install "$B" "$P")" || fail "the install over what a stopped one left failed: $out"
[ "$(kept)" = "$kept_before" ] || fail "the install removed what is not its own: $(diff <(echo "$kept_before") <(kept))"
[ "$(outside)" = "$before" ] || fail "a file outside was changed: $(outside)"
grep -qF "./.KUPON1.$hex.new" <<<"$out" || fail "the install does not say what it removed: $out"
grep -qF "./REPORT/.oRADNICI.FR3.$hex.new" <<<"$out" || fail "the install does not say what it removed in REPORT/: $out"
(cd "$P" && rm -f -- "${others[@]}")
installed "$P"

# Installs killed as soon as they have begun writing a program (seen by its new file), then the
# install again: nothing half-written stays.
K="$TMP/killed"
BIG="$TMP/bigbuild"
cp -r "$B" "$BIG"
head -c 16M /dev/zero > "$BIG/bin/KUPON1"
for round in 1 2 3; do
  earlier="$(ls -A "$K" 2>/dev/null | grep '\.new$')"
  bash "$ROOT/scripts/install.sh" "$BIG" "$K" >/dev/null 2>&1 &
  installer=$!
  while kill -0 "$installer" 2>/dev/null; do
    for f in "$K"/.KUPON1.*.new; do
      [ -e "$f" ] && ! grep -qxF -- "${f##*/}" <<<"$earlier" && { kill -KILL "$installer"; break 2; }
    done
  done
  wait "$installer" 2>/dev/null
done
echo "killed installs left $(ls -A "$K" | grep -c '\.new$') half-written files"
out="$(run_install "$B" "$K")" || fail "the install after killed ones failed: $out"
installed "$K"

# Refusals: each case spoils a fresh installed folder; the install changes nothing.
#   case        what is spoiled
cases=(
  open-parent   # a folder above others may write
  folder-theirs # the program folder is another user's
  folder-group  # the program folder is a group's to write, not sticky
  folder-open   # others may write the program folder
  report-link   # REPORT/ is a link to a folder of root's
  report-theirs # REPORT/ is another user's
  report-group  # REPORT/ is the group's to write
  report-file   # REPORT is a file
  folder-at     # a folder stands at a program's name
  not-built     # the build lacks a program
  folder-link   # the program folder is a link
  their-link    # the way to it goes through another user's link
)
for c in "${cases[@]}"; do
  base="$TMP/case-$c"
  F="$base/parent/kupon"
  mkdir -p "$F"
  run_install "$B" "$F" >/dev/null || { fail "$c: no folder to spoil"; continue; }
  build="$B"
  target="$F"
  want=""
  case "$c" in
    open-parent)   chmod 0777 "$base/parent"; want="$base/parent" ;;
    folder-theirs) chown "$OPERATOR" "$F"; want="belongs to $(id -un "$OPERATOR")" ;;
    folder-group)  chgrp "$GROUP" "$F"; chmod 0775 "$F"; want="another user may" ;;
    folder-open)   chmod 0777 "$F"; want="another user may" ;;
    report-link)   mkdir "$base/rep"; rm -rf "$F/REPORT"; ln -s "$base/rep" "$F/REPORT"; want="$F/REPORT" ;;
    report-theirs) chown "$OPERATOR" "$F/REPORT"; want="$F/REPORT" ;;
    report-group)  chgrp "$GROUP" "$F/REPORT"; chmod 0775 "$F/REPORT"; want="$F/REPORT" ;;
    report-file)   rm -rf "$F/REPORT"; echo x > "$F/REPORT"; want="$F/REPORT" ;;
    folder-at)     rm "$F/KUPON1_prenos"; mkdir "$F/KUPON1_prenos"; want="$F/KUPON1_prenos" ;;
    not-built)     build="$base/build"; cp -r "$B" "$build"; rm "$build/bin/database_change"; want="database_change" ;;
    folder-link)   ln -s "$F" "$base/link"; target="$base/link"; want="a link" ;;
    their-link)    mkdir -m 1777 "$base/shared"; ln -s "$base/parent" "$base/shared/ana"
                   chown -h "$OPERATOR" "$base/shared/ana"; target="$base/shared/ana/kupon"; want="a link of" ;;
  esac
  # Each file of the folder made older than the build, so a write would show.
  find "$base" -exec touch -h -d @1000000000 {} +
  snapshot() { find "$base" -printf '%p %y %m %u %g %s %i %T@ %l\n' | sort; }
  before="$(snapshot)"
  out="$(run_install "$build" "$target")" && fail "$c: installed: $out"
  grep -qF -- "$want" <<<"$out" || fail "$c: the refusal does not name '$want': $out"
  [ "$(snapshot)" = "$before" ] || fail "$c: the refused install changed: $(diff <(echo "$before") <(snapshot))"
done

if [ "$fails" -ne 0 ]; then
  echo "$fails failed"
  exit 1
fi
echo "install: all held"
