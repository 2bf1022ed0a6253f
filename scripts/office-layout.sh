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
# (a table is written anew under another name and renamed over the old). The shared settings
# files (*.INI of the program folder, in any case) belong to root and the group may write them:
# the operators write them in place. Others may write nothing, and below the program folder
# (FIRME/, the user folders, root's user folder) they read nothing: they may start the programs,
# which refuse them.
#
# Everything is reached by descriptors, never through a link, and only what is root's already
# and has one name is changed (a member's folder in the group's part gets the group's rights);
# what belongs to another user or to a user unknown here (a folder copied from another
# computer), links, and files with a second name are listed and left as they are, each with the
# command that removes it (as the programs' boxes give it). An operator who left (root removed
# the account) is still a member where her entry has the office's group: her files count as a
# member's, as the programs count them. Only
# what the office's programs and tools made is widened: a file of root's that only root may read
# or write, and a set-id file, never. The first layout of a folder root had alone (only root may
# write it, of another group than the office's, neither setgid nor sticky), with no trace of an
# office in it (no entry of an operator's, a member of GROUP before this run, and none of GROUP:
# a folder root reset with chgrp -R root still holds its operators' files), gives root's files and
# folders in it the group, down every folder that is root's alone so too. Anywhere else, and
# whenever a folder on the way has been the office's (of its group, setgid or sticky, as the
# layout leaves it and `chmod go-w` keeps it), a file or folder of root's that has no rights for
# group and others, or whose group is not the office's, and a file of the office's group without
# its write and nothing for others (root's own, as the programs make it), all moved in from
# elsewhere, are listed as root's alone and left as they are; so is any folder of root's at the
# top but FIRME/, REPORT/, root/ and the operators' user folders. A settings file of root's in
# the program folder that the group may not write (chmod go-w, sudoedit) is root's own settings:
# every layout but the first keeps it so, whatever its mode for others, and names it as root's
# own on purpose. What already has the office's
# group and the mode of its place is left so. A
# folder is opened to the group only after what is in it is laid out, so what an operator
# renames into it meanwhile is never taken for the office's own. A file is judged
# by its place and opened only to be changed (nobody's lease on it holds the layout). Names
# are shown with their control characters escaped (\x0A). The last lines say what the folders'
# modes are after the run, read back from them.
#
# Run it again after root installs a new program version (scripts/install.sh) or a new operator
# joins.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

usage() { echo "usage: $0 GROUP FOLDER [OPERATOR...]" >&2; exit 2; }
[ $# -ge 2 ] || usage
GROUP="$1"

if [ "$(id -u)" -ne 0 ]; then
  echo "Only root lays out an office: sudo bash $0 $*" >&2
  exit 1
fi
case "$GROUP" in
  ''|root|*[!A-Za-z0-9_.-]*) echo "Not a group for the operators: '$GROUP'" >&2; exit 2 ;;
esac
exec /usr/bin/python3 "$ROOT/scripts/program_folder.py" layout "$@"
