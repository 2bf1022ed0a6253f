#!/usr/bin/env bash
# office-layout.sh GROUP FOLDER [OPERATOR...]: gives the program folder FOLDER to the operators'
# group GROUP (made when missing; each OPERATOR named is added to it), as root.
#
# What runs stays root's: the programs, the libraries, the report engine, the templates of
# REPORT/ and root's own files belong to root, and only root may replace, rename or remove them.
# The program folder is the group's to write but sticky (a file there is renamed or removed only
# by its owner), so the operators make their settings files and user folders in it, yet none of
# them can move a program, a library or a file of root's away and put their own at its name.
# REPORT/ and root's own user folder are root's alone. The data (FIRME/ and everything below) and
# the operators' user folders are the group's: every folder setgid and group-writable, not sticky
# (a table is written anew under another name and renamed over the old), every file
# group-writable. The shared settings files (*.INI of the program folder) belong to root and the
# group may write them: the operators write them in place. Others may write nothing.
#
# Run it again after root installs a new program version or a new operator joins; it ends by
# showing what it laid out.
set -euo pipefail

usage() { echo "usage: $0 GROUP FOLDER [OPERATOR...]" >&2; exit 2; }
[ $# -ge 2 ] || usage
GROUP="$1"
FOLDER="$2"
shift 2

if [ "$(id -u)" -ne 0 ]; then
  echo "Only root lays out an office: sudo bash $0 $GROUP $FOLDER $*" >&2
  exit 1
fi
case "$GROUP" in
  ''|root|*[!A-Za-z0-9_.-]*) echo "Not a group for the operators: '$GROUP'" >&2; exit 2 ;;
esac
if [ -L "$FOLDER" ] || [ ! -d "$FOLDER" ]; then
  echo "Not a program folder (a folder, not a link): $FOLDER" >&2
  exit 1
fi
FOLDER="$(cd "$FOLDER" && pwd -P)"
if [ "$FOLDER" = / ]; then
  echo "Not a program folder: /" >&2
  exit 1
fi
# The folders above it: only root may change them, or nothing below them is root's for sure.
up="$(dirname "$FOLDER")"
while :; do
  info="$(stat -c '%u %a' -- "$up")"
  owner="${info% *}"
  mode="${info#* }"
  if [ "$owner" -ne 0 ] || { (( 8#$mode & 8#022 )) && ! (( 8#$mode & 8#1000 )); }; then
    echo "$up: only root may change the folders above an office (owner root, chmod go-w or +t)" >&2
    exit 1
  fi
  [ "$up" = / ] && break
  up="$(dirname "$up")"
done

getent group "$GROUP" >/dev/null || groupadd "$GROUP"
for operator in "$@"; do
  if ! id "$operator" >/dev/null 2>&1; then
    echo "No such user: $operator" >&2
    exit 1
  fi
  usermod -aG "$GROUP" "$operator"
done

# Everything is the group's (a link's own group, never what it leads to); what belongs to a
# user unknown here (a folder copied with cp -a from another computer) becomes root's. What a
# known user made stays theirs: taking it over would make an operator's file one of root's.
chgrp -hR "$GROUP" "$FOLDER"
find "$FOLDER" -nouser -exec chown -h root {} +

# roots PATH...: what must be root's and is another user's is named, not taken over (it would
# then count as root's own): remove it, or put root's own in its place.
strays=()
roots() {
  local stray
  while IFS= read -r -d '' stray; do strays+=("$stray"); done \
    < <(find "$@" ! -user root -printf '%u: %p\0')
}
# group_folder DIR: the group's to work in (data, an operator's user folder).
group_folder() {
  find "$1" -type d -exec chmod u=rwx,g=rwxs,o=rx,-t {} +
  find "$1" -type f -exec chmod ug+rw,o-w,ug-s {} +
}
# roots_folder DIR: root's alone (templates, root's own user folder).
roots_folder() {
  roots "$1"
  find "$1" -type d -exec chmod u=rwx,g=rxs,o=rx,-t {} +
  find "$1" -type f -exec chmod u+rw,go-w,ug-s {} +
}

chown root "$FOLDER"
chmod u=rwx,g=rwxs,o=rx,+t "$FOLDER"
links=()
for entry in "$FOLDER"/* "$FOLDER"/.[!.]* "$FOLDER"/..?*; do
  [ -e "$entry" ] || [ -L "$entry" ] || continue
  name="$(basename "$entry")"
  if [ -L "$entry" ]; then
    links+=("$name")   # counts only as its owner's; the programs judge where it leads
  elif [ -d "$entry" ]; then
    case "$name" in
      REPORT|root) roots_folder "$entry" ;;
      *) group_folder "$entry" ;;   # FIRME, the operators' user folders, backups
    esac
  elif [ -f "$entry" ]; then
    case "$name" in
      *.INI|*.ini|.*.INI.kopija|.*.ini.kopija)            # shared settings, written in place
        chmod u=rw,g=rw,o=r "$entry" ;;                    # (after a copy beside them)
      *) roots "$entry"; chmod u+rw,go-w,ug-s "$entry" ;;   # programs, libraries, engine, root's files
    esac
  fi
done

echo "Office laid out: $FOLDER for the group $GROUP."
echo "Members: $(getent group "$GROUP" | cut -d: -f4) (a member added now logs in again)."
echo
echo "Only root may replace, rename or remove these (programs, libraries, engine, templates, root's files):"
( cd "$FOLDER" && find . -maxdepth 1 -type f ! -iname '*.INI' ! -iname '.*.INI.kopija' -printf '  %M %u:%g %p\n' | sort -k3 )
( cd "$FOLDER" && find . -mindepth 1 -maxdepth 1 -type d \( -name REPORT -o -name root \) -printf '  %M %u:%g %p/\n' | sort -k3 )
echo "The operators write these together:"
( cd "$FOLDER" && find . -maxdepth 1 -type f -iname '*.INI' -printf '  %M %u:%g %p\n' | sort -k3 )
( cd "$FOLDER" && find . -mindepth 1 -maxdepth 1 -type d ! -name REPORT ! -name root -printf '  %M %u:%g %p/\n' | sort -k3 )
for name in "${links[@]}"; do
  echo "  link left as it is: $name ($(stat -c %U "$FOLDER/$name"): counts only where its owner's files count)"
done
for stray in "${strays[@]}"; do
  echo "  NOT root's, left to ${stray%%: *}: ${stray#*: } (remove it, or put root's own in its place)"
done
printf '  %s %s %s (sticky: each makes files there, renames only their own)\n' \
  "$(stat -c %A "$FOLDER")" "$(stat -c %U:%G "$FOLDER")" "$FOLDER"
