#!/usr/bin/env bash
# office-layout.sh GROUP FOLDER [OPERATOR...]: gives the program folder FOLDER to the operators'
# group GROUP (made when missing; each OPERATOR named is added to it), as root.
# office-layout.sh --open|--remove|--settings PATH: acts on one entry of an office (below).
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
# office's tool's line that removes it (below). What an operator who left (root removed the
# account) made keeps the office's group: it is handed to the office (below). Only what the
# office's programs and tools made is widened: a file of root's that only root may read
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
# Run it again after root installs a new program version (scripts/install.sh), when an operator
# joins, and after root removes an operator's account (userdel). What a removed member left (a
# uid nobody has, the office's group) is handed to the office: given to root by descriptor,
# keeping the office's group and the group's write (never set-id, so it never counts as root's
# own), a link of hers removed and named with where it led; her user folder is set aside as
# NAME.removed-uid-UID, nothing in it removed. An OPERATOR named whose user folder is a folder of
# a uid nobody has (she left and came back under her name, as a new account) gets hers made anew
# beside the old one set aside.
#
# The same tool, installed beside the programs as <program folder>/office-layout (root's), acts
# for root on one entry of an office, which the programs' boxes and the layout name whole:
#   office-layout --open PATH [--seen DIGEST]
#                                  gives the entry the office's group and the group's read and
#                                  write (a folder: rwx, setgid; root's own settings: read); a
#                                  file the group cannot read yet (root's own settings, a member's
#                                  file closed to the group, root's of another group) it first
#                                  shows (its owner, kind, a table's fields and first records,
#                                  the lines of settings) and opens only by the line it then
#                                  prints, which names the digest of what it showed
#   office-layout --remove PATH    removes what stands at PATH (a folder with what is in it, a
#                                  link itself, never what it leads to); a folder at a name the
#                                  programs know as a file (a table, an index, KUPON.LCK, settings,
#                                  the markers adm, dbfcontrol, ADS, server.net at the top) is
#                                  set aside beside it as NAME.set-aside[.N], nothing in it removed
#   office-layout --settings PATH  root's own settings file in place of the shared one at PATH:
#                                  the same lines but the keys that choose a program to run; only
#                                  from a file the group reads already whose bytes read as
#                                  settings (any other is left as it is, nothing written)
# PATH is absolute. It is reached from / one folder at a time; from the office's folder down no
# link is followed, and the entry is judged again as it is acted on, so a member who puts a link
# at it, or at a folder on its way, changes nothing outside the office and nothing of root's.
# Only root runs it; 0 done, 1 refused (one line says why), 2 a usage error.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
exec /usr/bin/python3 -I "$ROOT/scripts/program_folder.py" office "$@"
