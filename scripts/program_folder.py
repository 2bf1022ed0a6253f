#!/usr/bin/python3 -I
"""Fills and lays out a program folder without ever acting through what another user can change.

    program_folder.py install BUILD FOLDER        (scripts/install.sh)
    program_folder.py office ARGUMENTS...         (scripts/office-layout.sh: the office's tool, below)
    program_folder.py demo BUILD FOLDER           (scripts/make-demo.sh)

The install puts this file itself beside the programs as `office-layout`, root's: the office's
own tool, which does by descriptors what root must do in an office:

    office-layout GROUP FOLDER [OPERATOR...]   lays the office out (gives FOLDER to GROUP)
    office-layout --open PATH [--seen DIGEST]  opens an entry the office's programs made to its group
    office-layout --remove PATH                removes what stands at PATH (a link itself; a folder at
                                               a name the programs know as a file is set aside)
    office-layout --settings PATH              root's own settings file in place of the shared one

Everything below the program folder is reached by descriptors: each folder and file is opened
from the descriptor of the folder that holds it, without following a link, and its type and
owner are read from the opened descriptor (fstat) before anything is changed on that same
descriptor (fchmod, fchown). A name an operator renames meanwhile is then either what was
judged or nothing at all: a link is never followed, anywhere, and a rename can only ever change
which inode a name means, never which inode is changed.

A file is installed as a new file made beside its name (O_CREAT|O_EXCL|O_NOFOLLOW under a random
name) and renamed over the name: what stood there (a link, another user's file, a second name of
a file elsewhere, a FIFO) is neither opened, nor changed, nor removed through.
"""

# Python runs this isolated (-I, on the first line): installed, it stands in the office's program
# folder, where the members make files, and Python would otherwise look for the modules below in
# the script's own folder first: a member's re.py there would run as root.

import ctypes
import errno
import fcntl
import grp
import hashlib
import os
import pwd
import re
import secrets
import shutil
import stat
import subprocess
import sys
import tempfile
import time
import unicodedata

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

PROGRAMS = ("KUPON1", "KUPON1_prenos", "database_change")
ENGINE = "KORENDIR9.DLL"
HELP = "KUPON1.PDF"
TEMPLATES = "REPORT"
NO_ADS_CLIENT = "ADSNO"
TOOL = "office-layout"   # this file, as the install puts it beside the programs
DATA = ("FIRME", "FIRMA-01", "2001")   # the demo's data folder, below the program folder

MOST_LEVELS = 32   # folders below the program folder the layout goes into

GROUP_NAME = re.compile(r"[A-Za-z0-9_][A-Za-z0-9_.-]*")   # a group the layout gives an office

O_DIR = os.O_RDONLY | os.O_DIRECTORY | os.O_NOFOLLOW | os.O_CLOEXEC


class Refused(Exception):
    """A reason to change nothing (or nothing more), for the user."""


# --- names as they are shown -----------------------------------------------------------------

def shown(name):
    """A name as one printable line: control and format characters (a line end, an escape, a
    direction mark) and bytes that are no UTF-8 are shown as \\xNN or \\uNNNN."""
    out = []
    for ch in str(name):
        code = ord(ch)
        if 0xDC80 <= code <= 0xDCFF:          # a byte that is no UTF-8 (surrogateescape)
            out.append("\\x%02X" % (code - 0xDC00))
        elif ch == "\\":
            out.append("\\\\")
        elif code < 0x20 or code == 0x7F:
            out.append("\\x%02X" % code)
        elif unicodedata.category(ch) in ("Cc", "Cf", "Zl", "Zp"):
            out.append("\\u%04X" % code)
        else:
            out.append(ch)
    return "".join(out)


def unprintable(ch):
    """Whether a character of a name cannot stand in a line as itself (shown() escapes it)."""
    code = ord(ch)
    return (0xDC80 <= code <= 0xDCFF or code < 0x20 or code == 0x7F
            or unicodedata.category(ch) in ("Cc", "Cf", "Zl", "Zp"))


def quoted(text):
    """A path or name as root's shell takes it back whole, to be typed as it is printed: in single
    quotes ('it'\\''s'), or where it holds a character a line cannot show (a line end, an escape,
    a direction mark, a byte that is no UTF-8) in $'...' with every such byte escaped."""
    text = str(text)
    if not any(unprintable(ch) for ch in text):
        return "'%s'" % text.replace("'", "'\\''")
    out = []
    for byte in text.encode("utf-8", "surrogateescape"):
        if byte in (0x27, 0x5C):
            out.append("\\" + chr(byte))
        elif 0x20 <= byte < 0x7F:
            out.append(chr(byte))
        else:
            out.append("\\x%02X" % byte)
    return "$'%s'" % "".join(out)


def user_name(uid):
    try:
        return pwd.getpwuid(uid).pw_name
    except KeyError:
        return str(uid)


def group_name(gid):
    try:
        return grp.getgrgid(gid).gr_name
    except KeyError:
        return str(gid)


def known_user(uid):
    try:
        pwd.getpwuid(uid)
        return True
    except KeyError:
        return False


def owner_text(uid):
    if known_user(uid):
        return user_name(uid)
    return "uid %d (unknown here: a user removed, or a folder copied from another computer)" % uid


def modes_line(st):
    return "%s %s:%s" % (stat.filemode(st.st_mode), user_name(st.st_uid), group_name(st.st_gid))


# --- who may change what ---------------------------------------------------------------------

def private_group(uid, gid):
    """Whether gid is the owner's own group: the owner's primary group, no other user's primary
    group, and no member but the owner (the programs judge a group so too)."""
    try:
        members = grp.getgrgid(gid).gr_mem
    except KeyError:
        return False
    owner = None
    for user in pwd.getpwall():
        if user.pw_uid == uid:
            owner = owner or user
        elif user.pw_gid == gid:
            return False
    if owner is None or owner.pw_gid != gid:
        return False
    return all(member == owner.pw_name for member in members)


def others_may_write(st):
    """Whether a user other than the owner may write (or, for a folder, add and rename names)."""
    mode = st.st_mode
    if mode & stat.S_IWOTH:
        return True
    return bool(mode & stat.S_IWGRP) and not private_group(st.st_uid, st.st_gid)


def office_folder(st):
    """The office's own program folder: root's, sticky, its group (not root's) may write it."""
    return (stat.S_ISDIR(st.st_mode) and st.st_uid == 0 and st.st_gid != 0
            and st.st_mode & stat.S_ISVTX and st.st_mode & stat.S_IWGRP and not st.st_mode & stat.S_IWOTH)


def never_widened(st):
    """A file of root's the office layout never gives a right: a set-id file, and one that only
    root may read or write."""
    return (stat.S_ISREG(st.st_mode) and st.st_uid == 0
            and bool(st.st_mode & (stat.S_ISUID | stat.S_ISGID) or not st.st_mode & 0o077))


def group_shared(st):
    """A folder a group of several users may write (an office's data folder)."""
    return bool(st.st_mode & stat.S_IWGRP) and not private_group(st.st_uid, st.st_gid)


def an_office_folder(st):
    """A folder of an office, as the layout leaves them: root's, a group of several users (not
    root's) may write it, others may not (the program folder, sticky, or a data folder)."""
    return (stat.S_ISDIR(st.st_mode) and st.st_uid == 0 and st.st_gid != 0 and group_shared(st)
            and not st.st_mode & stat.S_IWOTH)


# --- descriptors -----------------------------------------------------------------------------

def close(fd):
    if fd is not None and fd >= 0:
        os.close(fd)


def lstat_at(dir_fd, name):
    """The entry at a name (a link itself, not what it leads to); None when there is none."""
    try:
        return os.stat(name, dir_fd=dir_fd, follow_symlinks=False)
    except FileNotFoundError:
        return None


def open_entry(dir_fd, name):
    """(fd, stat) of the entry at a name, opened without following a link: a folder for reading
    (to go into it), anything else only as a place (O_PATH): a file is judged by what fstat says
    of its place and opened itself only to be changed (open_to_change), so that nobody's lease on
    a file the caller only looks at holds the caller. None when the name is gone."""
    try:
        place = os.open(name, os.O_PATH | os.O_NOFOLLOW | os.O_CLOEXEC, dir_fd=dir_fd)
    except FileNotFoundError:
        return None
    try:
        st = os.fstat(place)
        if not stat.S_ISDIR(st.st_mode):
            fd, place = place, None
            return fd, st
        # The same inode, reopened through its descriptor: no name is looked up again.
        fd = os.open("/proc/self/fd/%d" % place, os.O_RDONLY | os.O_DIRECTORY | os.O_CLOEXEC)
        return fd, os.fstat(fd)
    finally:
        close(place)


def open_to_change(fd, st):
    """A descriptor the modes of a folder or file open_entry gave as (fd, st) can be changed on:
    the folder's own, or the file reopened for reading through its place (the same inode, no
    name looked up again). The caller closes it when it is not `fd`."""
    if stat.S_ISDIR(st.st_mode):
        return fd
    return os.open("/proc/self/fd/%d" % fd, os.O_RDONLY | os.O_NOCTTY | os.O_CLOEXEC)


def names_in(dir_fd):
    with os.scandir(dir_fd) as entries:
        return sorted(entry.name for entry in entries)


RENAME_NOREPLACE = 1
_libc = []


def rename_free(src_fd, src, dst_fd, dst):
    """Renames `src` of the folder src_fd to `dst` in the folder dst_fd only where no entry stands
    at `dst` (renameat2 with RENAME_NOREPLACE): FileExistsError when one does, so that nothing
    another user put at that name meanwhile is renamed over."""
    if not _libc:
        libc = ctypes.CDLL(None, use_errno=True)
        libc.renameat2.argtypes = (ctypes.c_int, ctypes.c_char_p, ctypes.c_int, ctypes.c_char_p, ctypes.c_uint)
        _libc.append(libc)
    if _libc[0].renameat2(src_fd, os.fsencode(src), dst_fd, os.fsencode(dst), RENAME_NOREPLACE) != 0:
        error = ctypes.get_errno()
        raise OSError(error, os.strerror(error), dst)


# --- the office's tool, as root runs it --------------------------------------------------------

# The tool as root ran it now (main sets it): what the lines for root name where the program
# folder holds no tool of root's.
ran = ["sudo bash " + quoted(os.path.join(ROOT, "scripts", "office-layout.sh"))]


def roots_tool_in(dir_fd):
    """Whether the folder dir_fd holds the office's tool as root's: a regular file of one name at
    TOOL that neither its group nor others may write, and root may run it (nobody else can have put
    or changed it). Such a folder is an office's program folder, as the install makes it
    (osnovka::office_tool in the programs judges the tool so too)."""
    st = lstat_at(dir_fd, TOOL)
    return (st is not None and stat.S_ISREG(st.st_mode) and st.st_uid == 0 and st.st_nlink == 1
            and not st.st_mode & (stat.S_IWGRP | stat.S_IWOTH) and bool(st.st_mode & stat.S_IXUSR))


def tool_command(top_fd, top_path):
    """The command that runs the office's tool for root, whole: the program folder's own TOOL
    where it stands there as root's (roots_tool_in), else the one root ran now."""
    if roots_tool_in(top_fd):
        return "sudo " + quoted(os.path.join(top_path, TOOL))
    return ran[0]


def tool_line(tool, verb, path):
    """The line root types to have the tool act on the entry at `path` (absolute)."""
    return "%s %s %s" % (tool, verb, quoted(path))


def layout_line(tool, group, top_path, operators=()):
    """The line root types to lay the office out again (a group's name takes no quotes: the
    layout takes only letters, digits and "_.-" in it)."""
    group = group if GROUP_NAME.fullmatch(group) else quoted(group)
    return " ".join([tool, group, quoted(top_path)] + [quoted(name) for name in operators])


class Folder:
    """A folder reached by descriptors from /, each folder above it judged on the way."""

    def __init__(self, fd, path, parent_fd, name):
        self.fd, self.path, self.parent_fd, self.name = fd, path, parent_fd, name

    def close(self):
        close(self.fd)
        close(self.parent_fd)


def above_ok(st, me):
    """A folder above a program folder: only root (or the user who runs this) may change it,
    or it is sticky (only an entry's owner renames it)."""
    if st.st_uid not in (0, me):
        return False
    return not others_may_write(st) or bool(st.st_mode & stat.S_ISVTX)


def above_refusal(path, me):
    who = "root" if me == 0 else "you or root"
    return "%s: only %s may change the folders above a program folder (its owner, chmod go-w or +t)" % (
        shown(path), who)


def link_on_the_way(fd, part, st, where, path, me, links, todo):
    """A link met at `part` of the folder fd on the way to `path`, where the folders passed
    above_ok: followed only when it is root's (or this user's, `me`: a link another user made
    could lead anywhere), its target's names put before the names still to walk (`todo`). The
    count of links followed, and whether the walk goes on from /."""
    if st.st_uid not in (0, me):
        raise Refused("%s: a link of %s; name the folder it leads to" % (shown(where), owner_text(st.st_uid)))
    if links >= 40:
        raise Refused("%s: too many links on the way" % shown(path))
    target = os.readlink(part, dir_fd=fd)
    todo[:0] = [p for p in target.split("/") if p]
    return links + 1, target.startswith("/")


def open_folder(path, me, create=False, made_mode=None):
    """The folder at `path`, and its parent, opened from / one folder at a time, each from the
    one above it. Each folder above must pass above_ok. A link on the way is followed only when
    it is root's (or this user's) and lies in a folder that passed (a link another user made
    could lead anywhere); the folder itself must not be a link. With `create`, the folders that
    are not there yet are made (each folder that is there judged first), with `made_mode` when
    given, else as the umask leaves them."""
    path = os.path.abspath(path)
    if path == "/":
        raise Refused("Not a program folder: /")
    todo = [p for p in path.split("/") if p]
    fd = parent = None
    walked = None
    links = 0
    try:
        while todo:
            if walked is None:   # (again) from /
                close(parent)
                close(fd)
                parent, fd, walked = None, os.open("/", O_DIR), "/"
                if not above_ok(os.fstat(fd), me):
                    raise Refused(above_refusal("/", me))
            part = todo.pop(0)
            last = not todo
            if part == ".":
                continue
            if part == "..":
                todo = [p for p in os.path.dirname(walked).split("/") if p] + todo
                walked = None
                continue
            st = lstat_at(fd, part)
            where = os.path.join(walked, part)
            made = st is None
            if made:
                if not create:
                    raise Refused("Not a program folder (no such folder): %s" % shown(path))
                os.mkdir(part, 0o700 if made_mode else 0o777, dir_fd=fd)
            elif stat.S_ISLNK(st.st_mode):
                if last:
                    raise Refused("Not a program folder (a folder, not a link): %s" % shown(path))
                links, from_root = link_on_the_way(fd, part, st, where, path, me, links, todo)
                if from_root:
                    walked = None
                continue
            elif not stat.S_ISDIR(st.st_mode):
                raise Refused("Not a folder: %s" % shown(where))
            try:
                below = os.open(part, O_DIR, dir_fd=fd)
            except OSError as error:
                raise Refused("%s: %s (changed while it was opened?)" % (shown(where), error.strerror))
            if made and made_mode:
                os.fchmod(below, made_mode)
            if not last and not above_ok(os.fstat(below), me):
                close(below)
                raise Refused(above_refusal(where, me))
            close(parent)
            parent, fd, walked = fd, below, where
        folder = Folder(fd, walked, parent, os.path.basename(walked))
        fd = parent = None
        return folder
    finally:
        close(fd)
        close(parent)


# --- installing ------------------------------------------------------------------------------

class Source:
    def __init__(self, name, fd, mode):
        self.name, self.fd, self.mode = name, fd, mode


def open_source(dir_fd, where, name, mode):
    try:
        fd = os.open(name, os.O_RDONLY | os.O_NOFOLLOW | os.O_CLOEXEC, dir_fd=dir_fd)
    except FileNotFoundError:
        return None
    except OSError as error:
        raise Refused("%s/%s: %s (not a file of the build)" % (shown(where), shown(name), error.strerror))
    if not stat.S_ISREG(os.fstat(fd).st_mode):
        close(fd)
        raise Refused("%s/%s: not a file" % (shown(where), shown(name)))
    return Source(name, fd, mode)


def build_sources(build, whole):
    """The files of the build a program folder holds, opened: the programs, the report engine,
    the project's shared libraries (when the build still makes any) and the help document;
    and the report templates of this checkout. With `whole` the programs and the engine must
    all be there."""
    where = os.path.join(build, "bin")
    try:
        bin_fd = os.open(where, os.O_RDONLY | os.O_DIRECTORY | os.O_CLOEXEC)
    except OSError as error:
        raise Refused("%s: %s (not a build folder)" % (shown(where), error.strerror))
    files = []
    try:
        names = names_in(bin_fd)
        libraries = [n for n in names if n.endswith(".so") or ".so." in n]
        wanted = [(n, 0o755) for n in PROGRAMS + (ENGINE,)] + [(n, 0o755) for n in libraries] + [(HELP, 0o644)]
        for name, mode in wanted:
            source = open_source(bin_fd, where, name, mode)
            if source is None and whole and name in PROGRAMS + (ENGINE,):
                raise Refused("%s/%s: not built (build the programs first: bash scripts/build.sh)" % (
                    shown(where), name))
            if source is not None:
                files.append(source)
    except BaseException:
        for source in files:
            close(source.fd)
        raise
    finally:
        close(bin_fd)
    files.append(tool_source())
    templates = []
    where = os.path.join(ROOT, "resources", TEMPLATES)
    try:
        report_fd = os.open(where, os.O_RDONLY | os.O_DIRECTORY | os.O_CLOEXEC)
    except FileNotFoundError:
        return files, templates
    try:
        for name in names_in(report_fd):
            source = open_source(report_fd, where, name, 0o644)
            if source is not None:
                templates.append(source)
    finally:
        close(report_fd)
    return files, templates


def tool_source():
    """This file itself, which a program folder holds as the office's own tool (TOOL)."""
    here = os.path.abspath(__file__)
    try:
        fd = os.open(here, os.O_RDONLY | os.O_CLOEXEC)
    except OSError as error:
        raise Refused("%s: %s (the office's tool)" % (shown(here), error.strerror))
    return Source(TOOL, fd, 0o755)


def check_targets(dir_fd, where, sources):
    for source in sources:
        st = lstat_at(dir_fd, source.name)
        if st is not None and stat.S_ISDIR(st.st_mode):
            raise Refused("%s/%s: a folder stands at this name; remove it, then install again" % (
                shown(where), shown(source.name)))


def templates_refusal(folder, me):
    """Why REPORT/ of the program folder cannot take templates ("" when it can, or is not there)."""
    st = lstat_at(folder.fd, TEMPLATES)
    if st is None:
        return ""
    whose = "root's" if me == 0 else "yours"
    where = "%s/%s" % (shown(folder.path), TEMPLATES)
    if not stat.S_ISDIR(st.st_mode):
        return "%s: not a folder (%s); it must be a folder of %s that only %s may write" % (
            where, "a link" if stat.S_ISLNK(st.st_mode) else "a file", whose, "root" if me == 0 else "you")
    if st.st_uid != me or others_may_write(st):
        return "%s: %s, %s; it must be a folder of %s that only %s may write" % (
            where, "owner " + owner_text(st.st_uid), stat.filemode(st.st_mode), whose, "root" if me == 0 else "you")
    return ""


NEW_HEX = 6   # random bytes in the name of a new file written beside its name


def new_name(name):
    return ".%s.%s.new" % (name, secrets.token_hex(NEW_HEX))


def new_file_of(entry, names):
    """The name of `names` that `entry` is a new file of, as new_name makes it; None for any other."""
    if not (entry.startswith(".") and entry.endswith(".new")):
        return None
    name, dot, token = entry[1:-len(".new")].rpartition(".")
    if dot and name in names and len(token) == 2 * NEW_HEX and all(c in "0123456789abcdef" for c in token):
        return name
    return None


def remove_unfinished(dir_fd, names, me):
    """Removes the new files an earlier run left beside `names` in the folder (stopped before it
    renamed them over their names): each a regular file of this user with one name, named as
    new_name makes it. The folder is one only this user writes, or an office's sticky folder,
    where nobody else renames or removes a file of this user: a name judged is that file until
    it is removed. The names removed."""
    removed = []
    for entry in names_in(dir_fd):
        if new_file_of(entry, names) is None:
            continue
        st = lstat_at(dir_fd, entry)
        if st is None or not stat.S_ISREG(st.st_mode) or st.st_uid != me or st.st_nlink != 1:
            continue
        unlink_file(dir_fd, entry)
        removed.append(entry)
    return removed


def write_new(dir_fd, source, group=None):
    """Writes the source as a new file beside its name and renames it over the name (with
    `group`, the new file is given that group before)."""
    for _ in range(100):
        temporary = new_name(source.name)
        try:
            fd = os.open(temporary, os.O_WRONLY | os.O_CREAT | os.O_EXCL | os.O_NOFOLLOW | os.O_CLOEXEC, 0o600,
                         dir_fd=dir_fd)
            break
        except FileExistsError:
            continue
    else:
        raise Refused("no free name for a new %s" % shown(source.name))
    try:
        os.lseek(source.fd, 0, os.SEEK_SET)
        while True:
            chunk = os.read(source.fd, 1 << 20)
            if not chunk:
                break
            view = memoryview(chunk)
            while view:
                view = view[os.write(fd, view):]
        if group is not None:
            os.fchown(fd, -1, group)
        os.fchmod(fd, source.mode)
        os.fsync(fd)
        os.rename(temporary, source.name, src_dir_fd=dir_fd, dst_dir_fd=dir_fd)
    except BaseException:
        try:
            os.unlink(temporary, dir_fd=dir_fd)
        except OSError:
            pass
        raise
    finally:
        os.close(fd)


def open_templates_folder(folder, me):
    """REPORT/ of the program folder, made when missing (templates_refusal judged it before)."""
    if lstat_at(folder.fd, TEMPLATES) is None:
        os.mkdir(TEMPLATES, 0o700, dir_fd=folder.fd)
        fd = os.open(TEMPLATES, O_DIR, dir_fd=folder.fd)
        st = os.fstat(fd)
        if st.st_uid != me:
            close(fd)
            raise Refused("%s/%s: made by another user meanwhile" % (shown(folder.path), TEMPLATES))
        os.fchmod(fd, 0o755 | (st.st_mode & stat.S_ISGID))
        return fd
    fd = os.open(TEMPLATES, O_DIR, dir_fd=folder.fd)
    st = os.fstat(fd)
    if st.st_uid != me or others_may_write(st):
        close(fd)
        raise Refused(templates_refusal(folder, me) or "%s/%s changed meanwhile" % (shown(folder.path), TEMPLATES))
    return fd


def install_into(folder, files, templates, me):
    """Writes the build's files into the opened program folder (every check already done), and
    the empty marker ADSNO: there is no Advantage client on this platform, so the programs skip
    the check of its files. What a stopped earlier run left half-written beside these names goes
    first."""
    report_fd = open_templates_folder(folder, me) if templates else None
    marker = tempfile.TemporaryFile()
    try:
        left = remove_unfinished(folder.fd, [s.name for s in files] + [NO_ADS_CLIENT], me)
        if report_fd is not None:
            left += [TEMPLATES + "/" + n for n in remove_unfinished(report_fd, [s.name for s in templates], me)]
        if left:
            print("Removed what a stopped earlier run left half-written: %s" % ", ".join(
                "./" + shown(name) for name in left))
        for source in files + [Source(NO_ADS_CLIENT, marker.fileno(), 0o644)]:
            write_new(folder.fd, source)
        for source in templates:
            write_new(report_fd, source)
    finally:
        marker.close()
        close(report_fd)


def install(build, path):
    me = os.geteuid()
    if me != 0:
        raise Refused("Only root installs a program folder")
    files, templates = build_sources(build, whole=True)
    folder = open_folder(path, me, create=True, made_mode=0o755)
    try:
        st = os.fstat(folder.fd)
        if st.st_uid != 0:
            raise Refused("%s: belongs to %s; a program folder is root's: install into a folder of root's "
                          "(nothing here makes another user's folder root's)" % (
                              shown(folder.path), owner_text(st.st_uid)))
        if others_may_write(st) and not office_folder(st):
            raise Refused("%s: %s: another user may add or rename names in it; make it root's alone "
                          "(chmod go-w), or lay it out as an office (scripts/office-layout.sh)" % (
                              shown(folder.path), stat.filemode(st.st_mode)))
        refusal = templates_refusal(folder, me)
        if refusal:
            raise Refused(refusal)
        check_targets(folder.fd, folder.path, files)
        install_into(folder, files, templates, me)
        print("Installed into %s: %s, %s; %d templates into %s/." % (
            shown(folder.path), ", ".join(s.name for s in files), NO_ADS_CLIENT, len(templates), TEMPLATES))
        if office_folder(st):
            print("An office: lay it out again: %s" % layout_line(
                tool_command(folder.fd, folder.path), group_name(st.st_gid), folder.path))
    finally:
        folder.close()
        for source in files + templates:
            close(source.fd)


# --- what stays root's in an office, and removing by descriptors --------------------------------

TOP_ROOTS = tuple(name.lower() for name in PROGRAMS + (ENGINE, HELP, NO_ADS_CLIENT, TOOL))


def library_name(name):
    lower = name.lower()
    return lower.endswith(".so") or ".so." in lower


def roots_by_place(parts):
    """Whether the entry at `parts` (its names below the program folder) stays root's by its place:
    a program, the engine, a library, the help document, ADSNO or the office's tool at the
    program folder's top, REPORT/ and root/ and what is in them. The office's tool never opens
    such an entry to the group."""
    first = parts[0].lower()
    if first in (TEMPLATES.lower(), "root"):
        return True
    return len(parts) == 1 and (first in TOP_ROOTS or library_name(first))


def kept_by_place(parts, st):
    """Whether the entry `st` at `parts` below the program folder is root's own there, which the
    office's tool never removes: root's program, engine, library, help document, ADSNO, tool,
    template or file of root's user folder (a link of root's there too), and root's FIRME/,
    REPORT/ and root/. What else stands at such a name (another user's entry, a file of root's
    that others may have written or that has a second name) is none of root's own: it goes."""
    if st.st_uid != 0:
        return False
    if len(parts) == 1 and parts[0].lower() in (DATA[0].lower(), TEMPLATES.lower(), "root"):
        return True
    if not roots_by_place(parts):
        return False
    return not (stat.S_ISREG(st.st_mode) and (st.st_nlink != 1 or others_may_write(st)))


def entry_text(st, target=None):
    """What an entry is, for the lines that tell what the tool did: its kind and owner."""
    mode = st.st_mode
    kinds = ((stat.S_ISLNK, "a link"), (stat.S_ISDIR, "a folder"), (stat.S_ISREG, "a file"),
             (stat.S_ISFIFO, "a FIFO"), (stat.S_ISSOCK, "a socket"), (stat.S_ISCHR, "a device"),
             (stat.S_ISBLK, "a device"))
    kind = next((text for test, text in kinds if test(mode)), "an entry")
    text = "%s of %s" % (kind, owner_text(st.st_uid))
    if target is not None:
        text += " to %s (what it leads to is left as it is)" % quoted(target)
    return text


MOST_REMOVED_LEVELS = 256   # folders nested in one the tool removes (each level holds a descriptor)


def holding_folder(dir_fd):
    """A fresh folder of root's alone made in the folder dir_fd: (its name, its descriptor). What
    is to be removed is moved into it first, where nobody but root renames it any more."""
    for _ in range(100):
        name = ".%s.%s.remove" % (TOOL, secrets.token_hex(NEW_HEX))
        try:
            os.mkdir(name, 0o700, dir_fd=dir_fd)
            break
        except FileExistsError:
            continue
    else:
        raise Refused("no free name for a folder to remove in")
    fd = os.open(name, O_DIR, dir_fd=dir_fd)
    st = os.fstat(fd)
    if st.st_uid != 0 or st.st_nlink != 2 or stat.S_IMODE(st.st_mode) & 0o077:
        close(fd)
        raise Refused("the folder made to remove in (%s) was changed meanwhile" % shown(name))
    os.fchown(fd, 0, 0)
    os.fchmod(fd, 0o700)
    return name, fd


def drop_holding_folder(dir_fd, name, fd):
    """Removes the holding folder when it is empty and still stands at its name; else it stays,
    with what could not be removed in it."""
    st = os.fstat(fd)
    close(fd)
    now = lstat_at(dir_fd, name)
    if now is not None and (now.st_dev, now.st_ino) == (st.st_dev, st.st_ino):
        try:
            os.rmdir(name, dir_fd=dir_fd)
        except OSError:
            pass


def remove_tree(parent_fd, name, device, depth=0):
    """Removes the folder at `name` with all that is in it, each folder opened from the one above
    it without following a link, on its own file system only (a mount point in it is refused).
    A member may still add names in her own folder meanwhile: it is emptied again, a few times.
    The number of entries removed."""
    fd = os.open(name, O_DIR, dir_fd=parent_fd)
    count = 0
    try:
        if os.fstat(fd).st_dev != device:
            raise Refused("a mount point in it: %s" % shown(name))
        for _ in range(10):
            for entry in names_in(fd):
                st = lstat_at(fd, entry)
                if st is None:
                    continue
                if stat.S_ISDIR(st.st_mode):
                    if depth + 1 >= MOST_REMOVED_LEVELS:
                        raise Refused("folders nested deeper than %d levels" % MOST_REMOVED_LEVELS)
                    count += remove_tree(fd, entry, device, depth + 1)
                else:
                    try:
                        os.unlink(entry, dir_fd=fd)
                        count += 1
                    except FileNotFoundError:
                        pass
            try:
                os.rmdir(name, dir_fd=parent_fd)
                return count + 1
            except OSError as error:
                if error.errno != errno.ENOTEMPTY:
                    raise
        raise Refused("entries were added to it while it was removed")
    finally:
        close(fd)


def take_away(dir_fd, name, judged, where, still=None):
    """Removes the entry judged as `judged` at `name` in the folder dir_fd (`where` names it for
    the lines): it is moved into a fresh folder of root's alone made beside it (holding_folder),
    judged again there (the same inode, and `still(stat)` when given) and only then removed, a
    folder with what is in it (remove_tree), a link itself (never what it leads to). An entry
    that is not the one judged is moved back and refused. The entry as removed, the link's
    target (None for any other entry) and the number of entries removed."""
    hold, hold_fd = holding_folder(dir_fd)
    held = os.path.join(os.path.dirname(where), hold)
    try:
        try:
            os.rename(name, name, src_dir_fd=dir_fd, dst_dir_fd=hold_fd)
        except FileNotFoundError:
            raise Refused("%s: gone meanwhile; nothing removed" % shown(where))
        now = lstat_at(hold_fd, name)
        if (now is None or (now.st_dev, now.st_ino) != (judged.st_dev, judged.st_ino)
                or (still is not None and not still(now))):
            try:
                rename_free(hold_fd, name, dir_fd, name)
            except OSError:
                raise Refused("%s changed while it was judged; nothing removed, what stood there is in %s" % (
                    shown(where), shown(held)))
            raise Refused("%s changed while it was judged (another entry renamed to its name?); nothing removed" % (
                shown(where)))
        target = os.readlink(name, dir_fd=hold_fd) if stat.S_ISLNK(now.st_mode) else None
        try:
            if stat.S_ISDIR(now.st_mode):
                count = remove_tree(hold_fd, name, now.st_dev)
            else:
                os.unlink(name, dir_fd=hold_fd)
                count = 1
        except (OSError, Refused) as error:
            reason = error.strerror if isinstance(error, OSError) else str(error)
            raise Refused("%s: not all removed (%s); what is left stands in %s" % (shown(where), reason, shown(held)))
        return now, target, count
    finally:
        drop_holding_folder(dir_fd, hold, hold_fd)


# --- the office's layout ---------------------------------------------------------------------

def settings_name(name):
    """A shared settings file of the program folder, as the programs find it (any case)."""
    lower = name.lower()
    return lower.endswith(".ini") or (lower.startswith(".") and lower.endswith(".ini.kopija"))


class Place:
    """A place in an office and what the layout makes of what lies there: the mode of a folder
    (root's, or a member's where members work); the mode of a file of root's, as the bits of its
    mode kept and the bits added (and those added where it lies in root's work, see
    Layout.roots_work); whether
    it gets the office's group; the list an entry of the program folder there is shown in;
    whether a member's folder or file is the office's there (else another user's entry is named
    with `foreign`); and whether a file of root's another user may write is laid out there (else
    it is named and left)."""

    def __init__(self, folder, keep, add, listed, members, foreign, others_wrote, group=True, first_add=0):
        self.folder, self.keep, self.add, self.first_add = folder, keep, add, first_add
        self.listed, self.members, self.foreign, self.others_wrote, self.group = (
            listed, members, foreign, others_wrote, group)

    def mode(self, st, trusted):
        if stat.S_ISDIR(st.st_mode):
            return self.folder
        return (stat.S_IMODE(st.st_mode) & self.keep) | self.add | (self.first_add if trusted else 0)


# The places of an office. What runs and root's own stay root's alone (the program folder's
# files, REPORT/ open to read, root's user folder closed to others); the shared settings of the
# program folder and root's files there the group may have written are the group's to write
# (read by others only where they were); the data (FIRME/) and the operators' user folders are
# the group's, setgid, nothing for others.
#                        folder  file: kept  added  listed    members foreign        others_wrote
PROGRAM_FILES    = Place(None,   0o755,      0o600, "roots",  False,  "not_roots",   False)
GROUP_WROTE_FILE = Place(None,   0o775,      0o000, "shared", False,  "not_roots",   True, group=False)
SETTINGS_FILE    = Place(None,   0o004,      0o660, "shared", True,   "not_roots",   True, first_add=0o004)
TEMPLATES_TREE   = Place(0o2755, 0o755,      0o600, "roots",  False,  "not_roots",   False)
ROOTS_TREE       = Place(0o2750, 0o750,      0o600, "roots",  False,  "not_roots",   False)
GROUP_TREE       = Place(0o2770, 0o770,      0o660, "shared", True,   "not_offices", True)
TOP_MODE = 0o3775   # the program folder: the group's to write, sticky, setgid


SET_ASIDE = re.compile(r".*\.removed-uid-[0-9]+(\.[0-9]+)?")   # a removed member's user folder set aside


class Layout:
    def __init__(self, group, gid, top, tool, top_fd=None):
        self.group, self.gid, self.top, self.tool, self.top_fd = group, gid, top, tool, top_fd
        self.roots = []       # (name, stat): only root may replace
        self.shared = []      # (name, stat): the operators write together
        self.left = []        # lines: what was left as it is, and why
        self.failures = 0     # what the system refused to change

    def member(self, uid):
        return group_member(uid, self.gid)

    def members_entry(self, st):
        """Whether the entry is a member's: its owner is a member, or a user removed since (unknown
        here) whose entry has the office's group, which only members give their entries (the
        folders are setgid): it stays what it was, a member's, as the programs count it."""
        if known_user(st.st_uid):
            return self.member(st.st_uid)
        return st.st_gid == self.gid

    def removed_members(self, st):
        """Whether the entry is a removed member's: of a uid nobody has, with the office's group."""
        return not known_user(st.st_uid) and st.st_gid == self.gid

    def member_name(self, name):
        try:
            return self.member(pwd.getpwnam(name).pw_uid)
        except (KeyError, UnicodeError):
            return False

    def path(self, relative):
        return shown(os.path.join(self.top, relative))

    def place_at_top(self, name, st):
        """The place of an entry of the program folder; None for a folder of root's that is none
        of the office's."""
        lower = name.lower()
        if stat.S_ISDIR(st.st_mode):
            if lower == TEMPLATES.lower():
                return TEMPLATES_TREE
            if lower == "root":
                return ROOTS_TREE
            if (st.st_uid == 0 and lower != DATA[0].lower() and not self.member_name(name)
                    and not SET_ASIDE.fullmatch(name)):
                return None
            return GROUP_TREE
        if settings_name(name):
            return SETTINGS_FILE
        if st.st_uid == 0 and others_may_write(st):
            return GROUP_WROTE_FILE
        return PROGRAM_FILES

    # What the office made. A folder's entries are root's work only when root alone could add
    # names to it and to every folder above it up to the program folder, and none of them was
    # ever the office's: the layout leaves each folder of the office setgid (the program folder
    # also sticky) and of the office's group, and closing a folder again (chmod go-w) keeps
    # both. Anywhere else a file or folder of root's may have been moved in from elsewhere (from
    # an operator's own folder, where `sudo` left it), by an operator or through a folder an
    # operator moved: the office's programs make root's files there with the group's rights and
    # the office's group (the folders are setgid), so one that only root may read or write, or
    # whose group is not the office's, is not the office's to widen; nor is a file the programs
    # mark as root's own there (the office's group without its write, nothing for others). A
    # file of root's that only root may read or write, and a set-id file, is never widened,
    # wherever it lies: nothing says which folder it came through.
    def roots_work(self, st):
        """Whether the folder `st` shows only root's work: root's, only root may add names to it,
        and it was never the office's (not of its group, neither setgid nor sticky)."""
        return (st.st_uid == 0 and not others_may_write(st) and st.st_gid != self.gid
                and not st.st_mode & (stat.S_ISGID | stat.S_ISVTX))

    def was_offices(self, dir_fd, operators, depth=0):
        """Whether the program folder (opened as `dir_fd`) has been the office's, whatever its
        modes say now: any entry below it (a link too, down to the levels the layout goes into)
        belongs to one of `operators` (the uids of the group's members before this run: an
        operator's file or folder), or has the office's group. Root may have reset the folder
        (chgrp -R root, setgid and sticky off): what the operators made or moved in is still
        there, so such a folder is laid out again, never as a first layout. Each folder is
        opened from the one above it, without following a link."""
        for name in names_in(dir_fd):
            st = lstat_at(dir_fd, name)
            if st is None:
                continue
            if st.st_uid in operators or st.st_gid == self.gid:
                return True
            if not stat.S_ISDIR(st.st_mode) or depth + 1 >= MOST_LEVELS:
                continue
            try:
                fd = os.open(name, O_DIR, dir_fd=dir_fd)
            except OSError:
                continue   # gone, or no longer a folder: nothing to tell by
            try:
                if self.was_offices(fd, operators, depth + 1):
                    return True
            finally:
                close(fd)
        return False

    def roots_alone(self, st, trusted):
        """Whether an entry of root's is none of the office's to widen; `trusted`: it lies in
        root's work (roots_work of every folder from the program folder to it)."""
        if st.st_uid != 0:
            return False
        if never_widened(st):
            return True
        if trusted:
            return False
        if stat.S_ISREG(st.st_mode) and not st.st_mode & 0o027:
            return True
        return not st.st_mode & 0o077 or st.st_gid != self.gid

    def roots_settings_file(self, st, trusted):
        """Whether a settings file of the program folder is root's own settings: root's, and
        neither the group nor others may write it (chmod go-w, or written anew by root so, as
        sudoedit does); the operators read it, only root changes it. Every layout keeps it so
        once the folder has been the office's (a first layout gives root's settings the group),
        whatever its mode for others, and a set-id one (never widened) is named so anywhere."""
        return (stat.S_ISREG(st.st_mode) and st.st_uid == 0 and not st.st_mode & (stat.S_IWGRP | stat.S_IWOTH)
                and (not trusted or never_widened(st)))

    def as_placed(self, st, place, trusted):
        """Whether the entry has the office's group and the mode its place gives it already."""
        return st.st_gid == self.gid and stat.S_IMODE(st.st_mode) == place.mode(st, trusted)

    def judge(self, st, place, trusted):
        """The one rule for an entry met at `place`: None when it is the office's to lay out
        there, else the note that names it and says why it is left as it is. What already is as
        its place has it is laid out (nothing is widened)."""
        mode = st.st_mode
        if place is None:
            return self.roots_folder
        if not (stat.S_ISDIR(mode) or stat.S_ISREG(mode)):
            return self.other_entry
        if st.st_uid != 0 and not (place.members and self.members_entry(st)):
            return getattr(self, place.foreign)
        if stat.S_ISREG(mode) and st.st_nlink != 1:
            return self.second_name
        if st.st_uid != 0 or self.as_placed(st, place, trusted):
            return None
        if place is SETTINGS_FILE and self.roots_settings_file(st, trusted):
            return self.roots_settings
        if self.roots_alone(st, trusted):
            return self.roots_own
        if stat.S_ISREG(mode) and others_may_write(st) and not place.others_wrote:
            return self.written_by_others
        return None

    # Notes on what the layout does not change. A line for root to type is the office's tool's,
    # whole: it reaches the entry by descriptors and judges it again as it acts, so a member who
    # puts a link at the name, or at a folder on its way, meanwhile changes nothing outside.
    def line(self, verb, relative):
        return tool_line(self.tool, verb, os.path.join(self.top, relative))

    def removal(self, relative):
        """The command that removes the entry, as the programs' boxes give it."""
        return self.line("--remove", relative)

    def not_roots(self, relative, st):
        self.left.append("  NOT root's, left to %s: %s (remove it: %s, or put root's own in its place)" % (
            owner_text(st.st_uid), self.path(relative), self.removal(relative)))

    def not_offices(self, relative, st):
        self.left.append("  not the office's, left to %s: %s (remove it: %s, or give it to a member)" % (
            owner_text(st.st_uid), self.path(relative), self.removal(relative)))

    def opening(self, relative, st, fd):
        """office_opening() for the entry `st` at `relative`, as the tool would judge it in this
        office (its bytes read through `fd`, its place: root's files hold no member's lease)."""
        parts = relative.split("/")
        head = (lambda: placed_head(fd)) if fd is not None and stat.S_ISREG(st.st_mode) else None
        return office_opening(parts, st, self.gid, True, lambda: lstat_at(self.top_fd, parts[0]), head)

    def roots_own(self, relative, st, fd=None):
        how = ""
        if not roots_by_place(relative.split("/")):
            verdict, why = self.opening(relative, st, fd)
            if verdict == "open":
                how = ": if it is the office's, open it to the group: %s, and lay out again; else remove it: %s" % (
                    self.line("--open", relative), self.removal(relative))
            elif verdict == "show" and file_kind(relative.split("/"), True) == "settings":
                how = (": root's own settings the operators cannot read: see what they hold, then open them to the "
                       "group to read (the tool shows them first, and gives the line that opens them): %s" % (
                           self.line("--open", relative)))
            elif verdict == "show":
                how = (": the operators cannot read it: if it is the office's, see what it holds, then open it to the "
                       "group (the tool shows it first, and gives the line that opens it): %s, and lay out again; else "
                       "remove it: %s" % (self.line("--open", relative), self.removal(relative)))
            else:
                if verdict == "if":
                    why = "its bytes could not be read to tell whether it is a %s" % why
                how = ": %s, so the tool does not open it to the group; if it is none of the office's, remove it: %s" % (
                    why, self.removal(relative))
        self.left.append("  root's alone, left as it is: %s (%s; not made by the office's programs%s)" % (
            self.path(relative), modes_line(st), how))

    def roots_settings(self, relative, st, fd=None):
        readers = (st.st_gid == self.gid and st.st_mode & stat.S_IRGRP) or st.st_mode & stat.S_IROTH
        if file_kind(relative.split("/"), True) != "settings":
            self.left.append("  root's alone, left as it is: %s (%s; no program of the office reads settings by this "
                             "name, and the tool does not open it to the group)" % (self.path(relative), modes_line(st)))
            return
        how = ("the operators read them, only root changes them: sudoedit %s" % quoted(
                   os.path.join(self.top, relative)) if readers else
               "but the operators cannot read them and their programs stop: see what they hold, then open them to the "
               "group to read (the tool shows them first, and gives the line that opens them): %s" % (
                   self.line("--open", relative)))
        self.left.append("  root's alone, left as it is: %s (%s; root's own settings on purpose: %s)" % (
            self.path(relative), modes_line(st), how))

    def roots_folder(self, relative, st):
        self.left.append("  root's folder, none of the office's (FIRME/, REPORT/, root/, the operators' "
                         "user folders), left as it is: %s/ (%s)" % (self.path(relative), modes_line(st)))

    def second_name(self, relative, st):
        self.left.append("  %d names, left as it is: %s (a second name may be anyone's: remove the names "
                         "you did not make; this one: %s)" % (st.st_nlink, self.path(relative),
                                                               self.removal(relative)))

    def other_entry(self, relative, st):
        if stat.S_ISLNK(st.st_mode):
            self.left.append("  link left as it is: %s (%s: counts only where its owner's files count)" % (
                self.path(relative), owner_text(st.st_uid)))
        else:
            self.left.append("  neither a file nor a folder, left as it is: %s" % self.path(relative))

    def written_by_others(self, relative, st):
        self.left.append("  root's, but others may have written it, left as it is: %s (%s; install it "
                         "anew, or remove it: %s)" % (self.path(relative), stat.filemode(st.st_mode),
                                                      self.removal(relative)))

    def too_deep(self, relative):
        """Folders nested deeper than the programs' data ever are: left as they are (each level
        holds a descriptor open)."""
        if relative.count("/") < MOST_LEVELS:
            return False
        self.left.append("  nested too deep, left as it is: %s" % self.path(relative))
        return True

    # Changes, each on the inode that was judged.
    def change(self, fd, st, mode, relative, group=True):
        """Gives the folder or file judged as (fd, st) the office's group (with `group`) and
        `mode`; a file is opened for it only when something changes. Its stat after; None when
        the file, judged again on the descriptor it would be changed on, is one never widened
        (it is then left as it is, and listed as root's alone)."""
        if (not group or st.st_gid == self.gid) and stat.S_IMODE(st.st_mode) == mode:
            return st
        own = open_to_change(fd, st)
        try:
            now = os.fstat(own)
            if never_widened(now):
                self.roots_own(relative, now, own)
                return None
            if group and now.st_gid != self.gid:
                os.fchown(own, -1, self.gid)
            os.fchmod(own, mode)
            return os.fstat(own)
        finally:
            if own != fd:
                close(own)

    def each(self, dir_fd, relative, handle):
        """handle(dir_fd, fd, stat, relative, name) for each entry of the folder dir_fd, opened
        from it without following a link (open_entry)."""
        for name in names_in(dir_fd):
            entry_relative = os.path.join(relative, name) if relative else name
            try:
                opened = open_entry(dir_fd, name)
            except OSError as error:
                self.failed(entry_relative, error)
                continue
            if opened is None:
                continue   # gone meanwhile
            fd, st = opened
            try:
                handle(dir_fd, fd, st, entry_relative, name)
            except OSError as error:
                self.failed(entry_relative, error)
            finally:
                close(fd)

    def failed(self, relative, error):
        self.failures += 1
        self.left.append("  NOT laid out: %s (%s)" % (self.path(relative), error.strerror or error))

    def changed_meanwhile(self, relative):
        self.failures += 1
        self.left.append("  NOT laid out: %s (changed while it was laid out; lay out again)" % self.path(relative))

    def lay_out(self, dir_fd, fd, st, relative, name, place, trusted):
        """Lays out an entry at its place, judged by judge(): a folder with what is in it first
        (each entry at the folder's place), then the folder itself; a file of root's. A member's
        file is left as the programs made it (the folders above keep others out). A removed
        member's entry is handed to the office (hand_over). An entry of the program folder is
        listed with its modes after. `trusted`: the entry lies in root's work (see roots_work)."""
        if place is not None and self.removed_members(st) and self.hands_over(place, relative):
            self.hand_over(dir_fd, fd, st, relative, name, place)
            return
        note = self.judge(st, place, trusted)
        if note is not None:
            if note in (self.roots_own, self.roots_settings):
                note(relative, st, fd)
            else:
                note(relative, st)
            return
        if stat.S_ISDIR(st.st_mode):
            if self.too_deep(relative):
                return
            inside = trusted and self.roots_work(st)
            # What is in it first: the folder is opened to the group only after, so nothing an
            # operator renames into it meanwhile is taken for the office's own.
            self.each(fd, relative, lambda entry_dir, entry_fd, entry_st, entry_relative, entry_name: self.lay_out(
                entry_dir, entry_fd, entry_st, entry_relative, entry_name, place, inside))
            name += "/"
        elif st.st_uid != 0:
            if "/" not in relative:
                self.shared.append((name, st))   # an operator's settings file: theirs
            return
        now = self.change(fd, st, place.mode(st, trusted), relative, place.group)
        if now is not None and "/" not in relative:
            getattr(self, place.listed).append((name, now))

    # Operators come and go. An account removed (userdel) leaves the member's entries with a uid
    # nobody has, which the system gives the next user it makes: that user would own them (the
    # office's shared settings among them), and an operator who comes back under her name gets a
    # new uid, her old user folder another's. So the layout hands what a removed member left to
    # the office, and sets a user folder of a uid nobody has aside, under a name that says whose
    # it was, before it makes the new one.
    def hands_over(self, place, relative):
        """Whether a removed member's entry at `place` is the office's to take: where members work
        (the data, the user folders, the shared settings) and anywhere else at the program
        folder's top, but never at a name that stays root's by its place."""
        return not roots_by_place(relative.split("/")) and (place.members or "/" not in relative)

    def hand_over(self, dir_fd, fd, st, relative, name, place):
        """A removed member's entry handed to the office: given to root by descriptor, keeping the
        office's group and the group's write as its place gives it (a file handed over is always
        the group's to write and never set-id, so it never counts as root's own), a folder with
        what is in it first. A user folder at the top is set aside first (set_aside). A link is
        removed instead, the line naming where it led: a link holds nothing but its owner and
        target, and one of root's would count where hers did not. An entry of several names is
        left and named (the other names may be anyone's)."""
        where = os.path.join(self.top, relative)
        if stat.S_ISLNK(st.st_mode):
            try:
                _, target, _ = take_away(dir_fd, name, st, where, still=self.removed_members)
            except Refused as refusal:
                self.failures += 1
                self.left.append("  NOT laid out: %s" % refusal)
                return
            self.left.append("  a removed member's link (uid %d), removed: %s (it led to %s; what it led to is left "
                             "as it is)" % (st.st_uid, self.path(relative), quoted(target)))
            return
        if not stat.S_ISDIR(st.st_mode) and st.st_nlink != 1:
            self.second_name(relative, st)
            return
        if (stat.S_ISDIR(st.st_mode) and "/" not in relative and name.lower() != DATA[0].lower()
                and not SET_ASIDE.fullmatch(name)):
            name = self.set_aside(dir_fd, name, st)
            if name is None:
                return
            relative = name
        if stat.S_ISDIR(st.st_mode):
            if self.too_deep(relative):
                return
            self.each(fd, relative, lambda entry_dir, entry_fd, entry_st, entry_relative, entry_name: self.lay_out(
                entry_dir, entry_fd, entry_st, entry_relative, entry_name, place, False))
            mode = place.folder
        elif stat.S_ISREG(st.st_mode) and place.members:
            mode = place.mode(st, False)
        else:
            mode = (stat.S_IMODE(st.st_mode) & 0o775) | 0o660
        now = self.give_to_root(fd, st, mode, relative)
        if now is None:
            return
        shown_name = self.path(relative) + ("/" if stat.S_ISDIR(now.st_mode) else "")
        self.left.append("  a removed member's (uid %d), handed to the office: %s (%s; now %s)" % (
            st.st_uid, shown_name, stat.filemode(st.st_mode), modes_line(now)))
        if "/" not in relative:
            self.shared.append((name + ("/" if stat.S_ISDIR(now.st_mode) else ""), now))

    def give_to_root(self, fd, st, mode, relative):
        """Gives the removed member's entry judged as (fd, st) to root, with the office's group and
        `mode`, on its own descriptor (a file reopened through its place; a FIFO or socket changed
        through its place, never opened), judged again there. Its stat after; None when it is no
        longer a removed member's (noted)."""
        own = open_to_change(fd, st) if stat.S_ISDIR(st.st_mode) or stat.S_ISREG(st.st_mode) else None
        try:
            now = os.fstat(fd if own is None else own)
            if not self.removed_members(now):
                self.changed_meanwhile(relative)
                return None
            if own is None:
                place = "/proc/self/fd/%d" % fd
                os.chown(place, 0, self.gid)
                os.chmod(place, mode)
                return os.fstat(fd)
            os.fchown(own, 0, self.gid)
            os.fchmod(own, mode)
            return os.fstat(own)
        finally:
            if own is not None and own != fd:
                close(own)

    def set_aside(self, top_fd, name, st):
        """Renames a user folder of a uid nobody has (judged as `st`) at the top to a free name
        that says whose it was, NAME.removed-uid-UID (then .2, .3 ...): nothing in it is removed,
        and its name is free for the next operator of that name. The new name; None when it could
        not be set aside (noted)."""
        base = "%s.removed-uid-%d" % (name, st.st_uid)
        for count in range(1, 100):
            new = base if count == 1 else "%s.%d" % (base, count)
            try:
                rename_free(top_fd, name, top_fd, new)
            except FileExistsError:
                continue
            except OSError as error:
                self.failed(name, error)
                return None
            now = lstat_at(top_fd, new)
            if now is None or (now.st_dev, now.st_ino) != (st.st_dev, st.st_ino):
                self.changed_meanwhile(new)
                return None
            self.left.append("  a user folder of uid %d, which nobody has now, set aside: %s/ is now %s/ (nothing "
                             "in it removed; the name is free for a new operator)" % (
                                 st.st_uid, self.path(name), self.path(new)))
            return new
        self.failures += 1
        self.left.append("  NOT set aside: %s/ (no free name for it)" % self.path(name))
        return None

    def come_back(self, top_fd, name):
        """An operator named to the layout whose user folder is a folder of a uid nobody has (her
        own before her account was removed and made anew, under a new uid): it is set aside, and
        hers made as the programs' first start makes a member's user folder (hers, the office's
        group, the mode the layout gives a member's folder), so that her start goes through."""
        uid = pwd.getpwnam(name).pw_uid
        if name in (".", "..") or "/" in name:
            return
        st = lstat_at(top_fd, name)
        if st is None or not stat.S_ISDIR(st.st_mode) or known_user(st.st_uid):
            return
        if self.set_aside(top_fd, name, st) is None:
            return
        try:
            os.mkdir(name, 0o700, dir_fd=top_fd)
            fd = os.open(name, O_DIR, dir_fd=top_fd)
        except OSError:
            self.changed_meanwhile(name)
            return
        try:
            made = os.fstat(fd)
            if made.st_uid != 0 or made.st_nlink != 2:
                self.changed_meanwhile(name)
                return
            os.fchown(fd, uid, self.gid)
            os.fchmod(fd, GROUP_TREE.folder)
        finally:
            close(fd)
        self.left.append("  %s/ made anew for %s (the office's group, the group's to write)" % (
            self.path(name), shown(name)))


def group_member(uid, gid):
    """Whether the user `uid` is a member of the group `gid` (by her primary group or the group's
    entry)."""
    try:
        user = pwd.getpwuid(uid)
        return user.pw_gid == gid or user.pw_name in grp.getgrgid(gid).gr_mem
    except KeyError:
        return False


def members_of(group):
    """The uids of the group's members (by their primary group or the group's entry); none when
    there is no such group."""
    try:
        entry = grp.getgrnam(group)
    except KeyError:
        return set()
    uids = set()
    for user in pwd.getpwall():
        if user.pw_gid == entry.gr_gid or user.pw_name in entry.gr_mem:
            uids.add(user.pw_uid)
    return uids


def layout(group, path, operators):
    if os.geteuid() != 0:
        raise Refused("Only root lays out an office")
    folder = open_folder(path, 0)
    try:
        st = os.fstat(folder.fd)
        if st.st_uid != 0:
            raise Refused("%s: belongs to %s; an office's program folder is root's: install the programs into a "
                          "folder of root's and lay that out (the layout never makes another user's file or "
                          "folder root's)" % (shown(folder.path), owner_text(st.st_uid)))
        for operator in operators:
            try:
                pwd.getpwnam(operator)
            except KeyError:
                raise Refused("No such user: %s" % shown(operator))
        operators_before = members_of(group) - {0}
        try:
            grp.getgrnam(group)
        except KeyError:
            subprocess.run(["groupadd", group], check=True)
        for operator in operators:
            subprocess.run(["usermod", "-aG", group, operator], check=True)
        gid = grp.getgrnam(group).gr_gid

        lay = Layout(group, gid, folder.path, tool_command(folder.fd, folder.path), folder.fd)
        trusted = lay.roots_work(st) and not lay.was_offices(folder.fd, operators_before)
        for operator in operators:
            lay.come_back(folder.fd, operator)
        # Depth first: the program folder is opened to the group only once what is in it is
        # laid out, each folder below it likewise, so a name an operator renames in is never
        # judged as one root put there.
        lay.each(folder.fd, "", lambda dir_fd, fd, entry, relative, name: lay.lay_out(
            dir_fd, fd, entry, relative, name, lay.place_at_top(name, entry), trusted))
        os.fchown(folder.fd, -1, gid)
        os.fchmod(folder.fd, TOP_MODE)
        report(lay, folder)
    finally:
        folder.close()


def report(lay, folder):
    print("Office laid out: %s for the group %s." % (shown(folder.path), lay.group))
    print("Members: %s (a member added now logs in again)." % ",".join(grp.getgrgid(lay.gid).gr_mem))
    print()

    def line(name, st):
        return "  %s ./%s" % (modes_line(st), shown(name))
    print("Only root may replace, rename or remove these (programs, libraries, engine, templates, root's files):")
    for name, st in sorted(lay.roots, key=lambda e: (e[0].endswith("/"), e[0])):
        print(line(name, st))
    print("The operators write these together:")
    for name, st in sorted(lay.shared, key=lambda e: (e[0].endswith("/"), e[0])):
        print(line(name, st))
    for text in lay.left:
        print(text)
    if not roots_tool_in(folder.fd) and any(" --open " in text or " --remove " in text for text in lay.left):
        print("  The office's tool is not installed here as root's (%s): the lines above act once root installs the "
              "programs into this folder (scripts/install.sh) and lays it out again." % shown(
                  os.path.join(folder.path, TOOL)))

    # What the folders are now, read back from them.
    open_to_others = []
    for name in names_in(folder.fd):
        opened = open_entry(folder.fd, name)
        if opened is None:
            continue
        fd, entry = opened
        close(fd)
        if stat.S_ISDIR(entry.st_mode) and name.lower() != TEMPLATES.lower() and entry.st_mode & 0o007:
            open_to_others.append("./%s/ (%s)" % (shown(name), modes_line(entry)))
    if open_to_others:
        print("  STILL open to users outside the group: %s" % ", ".join(open_to_others))
    else:
        print("  Users outside the group read nothing in the data and user folders; they may start the "
              "programs, which refuse them.")
    st = os.fstat(folder.fd)
    sticky = st.st_mode & stat.S_ISVTX and st.st_mode & stat.S_IWGRP and st.st_gid == lay.gid
    print("  %s %s %s" % (modes_line(st), shown(folder.path),
                          "(sticky: each makes files there, renames only their own)" if sticky
                          else "(NOT sticky: an operator may rename root's files; run the layout again)"))
    if not sticky or lay.failures:
        raise SystemExit(1)


# --- the office's tool: one entry --------------------------------------------------------------

# The office's folder. The tool acts only in an office: below the first folder on the way that is
# an office's (an_office_folder: root's, a group's to write, not others') where that folder is one
# the office's layout made or uses: it holds the office's tool as root's (the program folder, as
# the install leaves it), or a folder above it on the way does, or its group is the group of the
# office the tool itself stands in (a data folder of that office elsewhere). Any other folder a
# group may write is no office: the tool refuses what lies below it. The programs judge so too
# (osnovka::tool_office, src/platform/osnovka/office_tool.cpp), so a box never gives a line there.

own_folder = [None]   # the folder the tool stands in, as root ran it (main sets it)
own_group = []        # the group of that folder's office, once judged (None: it is no office)


def own_office_group():
    """The group of the office the tool stands in: its folder an office's folder that holds it as
    root's; None when it stands in none (run from the checkout, or copied elsewhere)."""
    if not own_group:
        gid = None
        if own_folder[0] is not None:
            try:
                folder = open_folder(own_folder[0], 0)
            except (Refused, OSError):
                folder = None
            if folder is not None:
                try:
                    st = os.fstat(folder.fd)
                    if an_office_folder(st) and roots_tool_in(folder.fd):
                        gid = st.st_gid
                finally:
                    folder.close()
        own_group.append(gid)
    return own_group[0]


class OfficeEntry:
    """An entry of an office as office_entry() reached it: the folder that holds it (dir_fd) and
    its name there, the path root named, the office's folder (a descriptor, its path and stat)
    and the names from the office's folder down to the entry."""

    def __init__(self, dir_fd, name, path, office_fd, office_path, office_st, parts):
        self.dir_fd, self.name, self.path = dir_fd, name, path
        self.office_fd, self.office_path, self.parts = office_fd, office_path, parts
        self.gid = office_st.st_gid
        self.program = roots_tool_in(office_fd)   # the office's program folder (the tool stands in it)

    def close(self):
        close(self.dir_fd)
        close(self.office_fd)

    def line(self, verb):
        """The tool's line for this entry, as the office's lines give it."""
        return tool_line(tool_command(self.office_fd, self.office_path) if self.program else ran[0], verb, self.path)

    def opening(self, st, head):
        """office_opening() for this entry as `st` (head: see there)."""
        return office_opening(self.parts, st, self.gid, self.program,
                              lambda: lstat_at(self.office_fd, self.parts[0]), head)


def not_in_office(path, why="no folder on its way is an office's"):
    return Refused("%s: not in an office (%s); the tool acts only below a folder of root's that a group may write, "
                   "not others, which holds the office's tool %s as root's (as the install puts it), lies below a "
                   "folder that does, or has the group of the office the tool stands in" % (shown(path), why, TOOL))


def office_entry(path):
    """The entry at `path` (absolute, without "." or ".."), reached from / one folder at a time.
    Above the office's folder (the first folder on the way that is an office's: an_office_folder,
    which must be one the office made or uses, see above) every folder must be one only root may
    change, or sticky, and a link is followed only when it is root's in such a folder. From the
    office's folder down no link is followed at all: a link on the way refuses. The entry itself
    is not opened: it is the caller's to judge."""
    parts = [p for p in path.split("/") if p]
    if not parts or any(p in (".", "..") for p in parts):
        raise Refused("%s: not a whole path to an entry (no \".\" or \"..\" in it)" % shown(path))
    todo = list(parts)
    fd = walked = office = None
    below = []   # the names walked below the office's folder
    links = 0
    tool_above = False   # a folder walked above holds the office's tool as root's
    try:
        while todo:
            if walked is None:   # (again) from /
                close(fd)
                fd, walked = os.open("/", O_DIR), "/"
                if not above_ok(os.fstat(fd), 0):
                    raise Refused(above_refusal("/", 0))
                tool_above = roots_tool_in(fd)
            part = todo.pop(0)
            last = not todo
            where = os.path.join(walked, part)
            if office is not None:
                if last:
                    entry = OfficeEntry(fd, part, path, office[0], office[1], office[2], below + [part])
                    fd = office = None
                    return entry
                st = lstat_at(fd, part)
                if st is None:
                    raise Refused("%s: no such folder (on the way to %s)" % (shown(where), shown(path)))
                if stat.S_ISLNK(st.st_mode):
                    raise Refused("%s: a link (of %s) on the way; in an office the tool follows no link" % (
                        shown(where), owner_text(st.st_uid)))
                if not stat.S_ISDIR(st.st_mode):
                    raise Refused("%s: not a folder (on the way to %s)" % (shown(where), shown(path)))
            else:
                if part == ".":
                    continue
                if part == "..":   # from a link of root's above the office
                    todo = [p for p in os.path.dirname(walked).split("/") if p] + todo
                    walked = None
                    continue
                st = lstat_at(fd, part)
                if st is None:
                    raise Refused("%s: no such file or folder" % shown(where))
                if stat.S_ISLNK(st.st_mode):
                    if last:
                        raise not_in_office(path)
                    links, from_root = link_on_the_way(fd, part, st, where, path, 0, links, todo)
                    if from_root:
                        walked = None
                    continue
                if not stat.S_ISDIR(st.st_mode):
                    raise not_in_office(path)
            try:
                next_fd = os.open(part, O_DIR, dir_fd=fd)
            except OSError as error:
                raise Refused("%s: %s (changed while it was opened?)" % (shown(where), error.strerror))
            if office is not None:
                below.append(part)
            else:
                next_st = os.fstat(next_fd)
                if an_office_folder(next_st):
                    if not (tool_above or roots_tool_in(next_fd) or next_st.st_gid == own_office_group()):
                        close(next_fd)
                        raise not_in_office(path, "%s (%s) is a folder a group may write, but no office's" % (
                            shown(where), modes_line(next_st)))
                    if last:
                        close(next_fd)
                        raise Refused("%s: the office's folder itself; the tool acts on an entry in it" % shown(path))
                    office = (os.dup(next_fd), where, next_st)
                elif last:
                    close(next_fd)
                    raise not_in_office(path)
                elif not above_ok(next_st, 0):
                    close(next_fd)
                    raise Refused(above_refusal(where, 0))
                elif roots_tool_in(next_fd):
                    tool_above = True
            close(fd)
            fd, walked = next_fd, where
        raise not_in_office(path)
    finally:
        close(fd)
        if office is not None:
            close(office[0])


# --- what the office's tool opens to the group --------------------------------------------------
#
# A line the office gives opens only what the office's programs made, as its name says: a table
# or an index that is one (its bytes read as a dBASE table, a Clipper NTX index), the data
# folder's lock file as the programs write it, a settings file at a name the programs read whose
# bytes read as settings, and the office's folders (FIRME/, the operators' user folders, what is
# in them); never a file of root's that only root may read or write (the layout never widens
# one), never another user's that is none of these. A file the operators cannot read yet (root's
# own settings at a name the programs read, a member's file closed to the group, root's of
# another group) is opened only once root has read it (shown first: its owner, kind, a table's
# fields and first records, the lines of settings; then opened by the line that names what was
# shown), so that nobody reads by a line bytes they could not read before. The programs' boxes judge by the same rule (osnovka::office_opening,
# src/platform/osnovka/office_tool.cpp) before they give the line.

LOCK_FILE = "kupon.lck"
TOP_SETTINGS = ("osnovka.ini", "kupon1.ini", "kupon1_prenos.ini", "kupon.ini")   # read at the program folder's top
DATA_SETTINGS = ("korendir.ini",)   # read and written below it (the reports' settings in a data folder)
DBF_VERSIONS = frozenset((0x03, 0x83, 0x8B, 0xF5, 0x02, 0x30, 0x31, 0x32, 0x43, 0x63, 0xCB, 0xE5, 0xFB))
LOCK_LINES = (b"", b"KUPON.LCK napravljen ponovo dok je radna lista KUPON1.DBF imala kupone\r\n")
LOCK_EMPTY_LIST = re.compile(rb"KUPON\.LCK napravljen dok radna lista KUPON1\.DBF nije imala kupone, datoteka "
                             rb"[0-9]{1,20}\r\n")
HEAD_BYTES = 65536   # the beginning of a file judged: a table's whole header, an index's header page
DIGEST_HEX = 16      # the digest of settings shown, as --seen takes it


def u16(data, at):
    return data[at] | data[at + 1] << 8


def u32(data, at):
    return u16(data, at) | u16(data, at + 2) << 16


def reads_as_table(head, size):
    """Whether a file's beginning `head` (of `size` bytes) reads as a dBASE table: a known version,
    a header of at least one field descriptor that ends (0x0D) where a descriptor would begin, a
    record length, and the file holds the whole header."""
    if len(head) < 32 or head[0] not in DBF_VERSIONS:
        return False
    header, record = u16(head, 8), u16(head, 10)
    if header < 65 or record < 1 or size < header or len(head) < header:
        return False
    for at in range(32, header, 32):
        if head[at] == 0x0D:
            return at >= 64
    return False


def page_at(offset, size):
    return offset % 1024 == 0 and 1024 <= offset < size


def reads_as_index(head, size):
    """Whether a file's beginning `head` (of `size` bytes) reads as a Clipper NTX index: whole
    pages, at least one besides the header, whose header page has the signature, a key of 1 to
    256 bytes, a page's items that fit it, a key expression, and root and free page offsets within
    the file."""
    if size < 2048 or size % 1024 or len(head) < 1024 or u16(head, 0) not in (6, 3):
        return False
    item, key, decimals, most, half = (u16(head, at) for at in (12, 14, 16, 18, 20))
    expression = head[22:22 + 256]
    return (1 <= key <= 256 and item == key + 8 and decimals <= key and most >= 2
            and 2 + (most + 1) * (2 + item) <= 1024 and half <= most
            and 0 < expression.find(b"\0") and page_at(u32(head, 4), size)
            and (u32(head, 8) == 0 or page_at(u32(head, 8), size)))


def reads_as_lock_file(head, size):
    """Whether a file's bytes are a lock file's, as the programs write it: empty, or the one line
    they write into it."""
    return size == len(head) and (head in LOCK_LINES or LOCK_EMPTY_LIST.fullmatch(head) is not None)


def reads_as_settings(head, size):
    """Whether a file's bytes read as settings, as the programs read them: text without a NUL byte,
    no larger than any settings file, whose every line is blank, a comment (";" or "#"), a section
    ("[NAME]") or a key ("NAME=value"), a byte-order mark before the first. Where only the
    beginning `head` of the file was read, its last line, cut short, is not judged."""
    if size > SETTINGS_MOST_BYTES or b"\0" in head:
        return False
    lines = lines_with_ends(head)
    if size > len(head) and lines:
        lines = lines[:-1]
    for number, line in enumerate(lines):
        text = line.rstrip(b"\r\n")
        if number == 0 and text.startswith(BYTE_ORDER_MARK):
            text = text[len(BYTE_ORDER_MARK):]
        text = text.strip(b" \t")
        if not text or text[:1] in (b";", b"#") or (text[:1] == b"[" and b"]" in text):
            continue
        if b"=" not in text or not text[:text.index(b"=")].strip(b" \t"):
            return False
    return True


CONTENT = {"table": reads_as_table, "index": reads_as_index, "lock file": reads_as_lock_file,
           "settings": reads_as_settings}


def file_kind(parts, program):
    """What the programs know a file at `parts` (its names below the office's folder) as: "table"
    (*.DBF), "index" (*.NTX), "lock file" (KUPON.LCK), "settings" (a settings file at a name the
    programs read: at the program folder's top, `program`, TOP_SETTINGS, below it DATA_SETTINGS);
    None for a name no program reads as a file of the office. Names in any case."""
    name = parts[-1].lower()
    if name.endswith(".dbf"):
        return "table"
    if name.endswith(".ntx"):
        return "index"
    if name == LOCK_FILE:
        return "lock file"
    at_top = program and len(parts) == 1
    if name in (TOP_SETTINGS if at_top else DATA_SETTINGS):
        return "settings"
    return None


def members_entry(st, gid):
    """Whether the entry is the office's by its owner: root's, a member's, or a removed member's
    (a uid nobody has, the office's group)."""
    return st.st_uid == 0 or group_member(st.st_uid, gid) or (not known_user(st.st_uid) and st.st_gid == gid)


def office_opening(parts, st, gid, program, top_st, head):
    """How --open treats the entry `st` at `parts` (its names below the office's folder, whose
    group is `gid`; `program`: that folder is the program folder): ("open", "") it opens it to the
    group; ("show", "") root's own settings the operators cannot read, shown before they are
    opened; ("", why) it never opens it. `top_st()` gives the entry at parts[0] in the office's
    folder; `head()` a regular file's (beginning, size), or None when its bytes are not read (then
    ("if", kind) for a file that is the office's only if its bytes read as `kind`)."""
    mode = st.st_mode
    if program and roots_by_place(parts):
        return "", ("stays root's by its place (a program, the engine, a library, the help document, ADSNO, the "
                    "office's tool, REPORT/, root/)")
    if stat.S_ISLNK(mode):
        return "", "a link (of %s); the tool opens no link" % owner_text(st.st_uid)
    if not (stat.S_ISREG(mode) or stat.S_ISDIR(mode)):
        return "", "neither a file nor a folder (%s)" % entry_text(st)
    if stat.S_ISREG(mode) and st.st_nlink != 1:
        return "", "a file of %d names (a second name may be anyone's); the tool opens a file of one name" % st.st_nlink
    if stat.S_ISREG(mode) and mode & (stat.S_ISUID | stat.S_ISGID):
        return "", "a set-id file (%s); the tool never opens one to the group" % modes_line(st)
    if not members_entry(st, gid):
        return "", "belongs to %s, no member of the group %s" % (owner_text(st.st_uid), group_name(gid))
    if stat.S_ISDIR(mode):
        if st.st_uid == 0 and not mode & 0o077:
            return "", "a folder of root's that only root may enter (%s); the tool never opens one to the group" % (
                modes_line(st))
        if program:
            top = st if len(parts) == 1 else top_st()
            if (top is None or not stat.S_ISDIR(top.st_mode)
                    or (top.st_uid == 0 and parts[0].lower() != DATA[0].lower() and not SET_ASIDE.fullmatch(parts[0]))):
                return "", "none of the office's folders (FIRME/, the operators' user folders and what is in them)"
        return "open", ""
    kind = file_kind(parts, program)
    if kind is None:
        return "", "a file of %s (%s) at a name no program of the office reads" % (
            owner_text(st.st_uid), modes_line(st))
    if kind == "settings":
        if st.st_uid == 0 and not group_reads(st, gid):
            return "show", ""
    elif st.st_uid == 0 and not mode & 0o077:
        return "", ("a file of root's that only root may read or write (%s); the tool never opens one to the group"
                    % modes_line(st))
    read = head() if head is not None else None
    if read is None:
        return "if", kind
    if not CONTENT[kind](*read):
        return "", "no %s: its bytes do not read as one, and the programs do not read it (%s, %s)" % (
            kind, entry_text(st), modes_line(st))
    # Bytes the group cannot read yet are its owner's: root sees them before it lets the group read
    # them (a lock file's bytes are the programs' one line, nobody's own).
    if kind != "lock file" and not group_reads(st, gid):
        return "show", ""
    return "open", ""


def group_reads(st, gid):
    """Whether the office's group (gid) reads the file `st` already: by the group's right where the
    file has that group, else by the right of others (a member not in the file's group reads it
    so), the file's group reading it too."""
    if st.st_gid == gid:
        return bool(st.st_mode & stat.S_IRGRP)
    return bool(st.st_mode & stat.S_IROTH and st.st_mode & stat.S_IRGRP)


def head_of(fd):
    """(beginning, size) of the regular file open on fd (HEAD_BYTES at most), read without moving
    its offset."""
    return os.pread(fd, HEAD_BYTES, 0), os.fstat(fd).st_size


def placed_head(fd):
    """head_of() for a file judged by its place (open_entry's O_PATH descriptor): reopened through
    it for reading, without waiting (a lease holds nothing; an empty beginning then), never by its
    name. None when it cannot be read."""
    try:
        own = os.open("/proc/self/fd/%d" % fd, os.O_RDONLY | os.O_NONBLOCK | os.O_NOCTTY | os.O_CLOEXEC)
    except OSError:
        return None
    try:
        return head_of(own)
    except OSError:
        return None
    finally:
        os.close(own)


SHOWN_RECORDS = 5   # the records of a table shown before it is opened to the group


def opening_digest(st, kind, shown_bytes):
    """The digest --seen names: of the file (its device, inode, owner and group), its kind and the
    bytes shown of it. Another file at the name, or other bytes, give another."""
    ident = ("%s\0%d\0%d\0%d\0%d\0" % (kind, st.st_dev, st.st_ino, st.st_uid, st.st_gid)).encode()
    return hashlib.sha256(ident + shown_bytes).hexdigest()[:DIGEST_HEX]


def table_shown(fd):
    """(the bytes shown, the lines that show them) of the table open on fd: its fields, then its
    first records (SHOWN_RECORDS), each field's value as the programs store it."""
    head = os.pread(fd, HEAD_BYTES, 0)
    header, record = u16(head, 8), u16(head, 10)
    fields = []
    for at in range(32, header, 32):
        if head[at] == 0x0D or at + 32 > header:
            break
        name = head[at:at + 11].split(b"\0")[0].strip().decode("cp1250", "replace")
        kind, size, decimals = chr(head[at + 11]), head[at + 16], head[at + 17]
        if kind == "C" and decimals:
            size, decimals = size + decimals * 256, 0
        fields.append((name, kind, size, decimals))
    count = u32(head, 4)
    records = os.pread(fd, record * SHOWN_RECORDS, header)
    lines = ["  fields: " + ", ".join("%s %s %d%s" % (shown(n), k, z, ".%d" % d if d else "") for n, k, z, d in fields),
             "  records: %d (the first %d below)" % (count, min(count, SHOWN_RECORDS, len(records) // record))]
    for number in range(min(count, len(records) // record)):
        row = records[number * record:(number + 1) * record]
        at, values = 1, []
        for name, kind, size, decimals in fields:
            values.append(shown(row[at:at + size].decode("cp1250", "replace").strip()))
            at += size
        lines.append("  %d%s: %s" % (number + 1, " (deleted)" if row[:1] == b"*" else "", " | ".join(values)))
    return head[:header] + records[:record * min(count, len(records) // record)], lines


def index_shown(fd):
    """(the bytes shown, the lines that show them) of the index open on fd: its header page."""
    head = os.pread(fd, 1024, 0)
    expression = head[22:22 + 256].split(b"\0")[0].decode("cp1250", "replace")
    return head, ["  key: %s (%d bytes a key), %d bytes" % (shown(expression), u16(head, 14), os.fstat(fd).st_size)]


def closed_shown(entry, own, now, kind):
    """(the bytes shown, the lines that show them) of a file the group cannot read, open on `own`
    (a settings file's writers kept out meanwhile)."""
    if kind == "settings":
        lock_writers_out(own)
        data = os.pread(own, SETTINGS_MOST_BYTES + 1, 0)
        if len(data) > SETTINGS_MOST_BYTES:
            raise Refused("%s: larger than any settings file (%d bytes at most)" % (shown(entry.path), SETTINGS_MOST_BYTES))
        return data, shown_lines(lines_with_ends(data))
    return table_shown(own) if kind == "table" else index_shown(own)


KIND_SHOWN = {"table": "A table", "index": "An index", "settings": "Settings"}


def show_closed(entry, now, kind, lines, digest, changed):
    """What a file the operators cannot read holds, and the line that opens it to the group once
    read (it names the digest of what was shown)."""
    if changed:
        print("%s changed since it was shown (or the digest is not of what it holds): read it again." % quoted(
            entry.path))
    roots = now.st_uid == 0 and kind == "settings"
    print("%s that the operators cannot read: %s (%s, %d bytes). %s:" % (
        "Root's own settings" if roots else "%s of %s" % (KIND_SHOWN[kind], owner_text(now.st_uid)), quoted(entry.path),
        modes_line(now), now.st_size, "They hold" if roots else "It holds"))
    for line in lines:
        print(line)
    print("If %s the office's %s, open %s to the group%s:" % (
        "these are" if roots else "this is", kind, "them" if roots else "it", " to read" if roots else ""))
    print("%s --seen %s" % (entry.line("--open"), digest))


def open_to_group(path, seen=None):
    """--open: the entry at `path` given the office's group and the group's read and write (a
    folder: rwx and setgid), on its own descriptor, judged there by office_opening(); root's own
    settings (a settings file of root's the group may not write) the group's read only. A file the
    group cannot read yet (root's own settings, a member's closed file, root's of another group)
    only with `seen`, the digest of what an earlier --open showed of it (refused, showing it,
    without it). Nothing below a folder is changed."""
    entry = office_entry(path)
    try:
        opened = open_entry(entry.dir_fd, entry.name)
        if opened is None:
            raise Refused("%s: no such file or folder" % shown(path))
        fd, st = opened
        try:
            how, why = entry.opening(st, None)
            if not how:
                raise Refused("%s: %s; the tool opens only the office's own" % (shown(path), why))
            own = open_to_change(fd, st)
            try:
                now = os.fstat(own)
                how, why = entry.opening(now, lambda: head_of(own))
                if not how:
                    raise Refused("%s: %s; the tool opens only the office's own" % (shown(path), why))
                if how == "show":
                    kind = file_kind(entry.parts, entry.program)
                    data, lines = closed_shown(entry, own, now, kind)
                    digest = opening_digest(now, kind, data)
                    if seen != digest:
                        show_closed(entry, now, kind, lines, digest, seen is not None)
                        raise Refused("%s: not opened: a file the operators cannot read is opened to the group only "
                                      "once root has read it (above), by the line above" % shown(path))
                if stat.S_ISDIR(now.st_mode):
                    add = 0o2070
                elif now.st_uid == 0 and file_kind(entry.parts, entry.program) == "settings" and not now.st_mode & stat.S_IWGRP:
                    add = 0o040   # root's own settings: the operators read them
                else:
                    add = 0o060
                if now.st_gid != entry.gid:
                    os.fchown(own, -1, entry.gid)
                os.fchmod(own, stat.S_IMODE(now.st_mode) | add)
                after = os.fstat(own)
            finally:
                if own != fd:
                    close(own)
        finally:
            close(fd)
    finally:
        entry.close()
    if (after.st_mode, after.st_gid) == (now.st_mode, now.st_gid):
        print("Already open to the group %s: %s (%s)" % (group_name(after.st_gid), quoted(path), modes_line(after)))
    else:
        print("Opened to the group %s: %s" % (group_name(after.st_gid), quoted(path)))
        print("  was %s" % modes_line(now))
        print("  now %s" % modes_line(after))


def removal_refusal(entry, st):
    """Why the tool does not remove the entry `st` ("" when it does): root's own that stays root's
    by its place (kept_by_place)."""
    if entry.program and kept_by_place(entry.parts, st):
        return ("%s: root's own, at a place that stays root's (the programs, the engine, the templates, FIRME/, "
                "REPORT/, root/); the tool never removes it%s" % (
                    shown(entry.path), "" if stat.S_ISDIR(st.st_mode) else " (install the programs anew to replace it)"))
    return ""


MARKERS = ("adm", "dbfcontrol", "ads", "server.net")   # the program folder's markers, read as files at its top


def known_as_file(parts, program):
    """Whether the programs know the name at `parts` (its names below the office's folder;
    `program`: that folder is the program folder) as a file's: a table, an index, the lock file, a
    settings file, a marker at the program folder's top (any case)."""
    lower = parts[-1].lower()
    return (lower.endswith((".dbf", ".ntx")) or lower == LOCK_FILE or settings_name(parts[-1])
            or (program and len(parts) == 1 and lower in MARKERS))


SET_ASIDE_END = ".set-aside"   # what a folder set aside from a file's name is renamed to: NAME.set-aside[.N]


def set_folder_aside(entry, st):
    """A folder at a name the programs know as a file, judged as `st`: renamed within its own folder
    to a free name (NAME.set-aside, then .2, .3 ...), what is in it, its owner and its rights as
    they were; the name is then free for the programs. The new name."""
    base = entry.name + SET_ASIDE_END
    for count in range(1, 100):
        new = base if count == 1 else "%s.%d" % (base, count)
        try:
            rename_free(entry.dir_fd, entry.name, entry.dir_fd, new)
        except FileExistsError:
            continue
        except FileNotFoundError:
            raise Refused("%s: gone meanwhile; nothing set aside" % shown(entry.path))
        now = lstat_at(entry.dir_fd, new)
        if now is None or (now.st_dev, now.st_ino) != (st.st_dev, st.st_ino):
            try:
                rename_free(entry.dir_fd, new, entry.dir_fd, entry.name)
            except OSError:
                raise Refused("%s changed while it was judged; nothing removed, what stood there now stands at %s" % (
                    shown(entry.path), shown(os.path.join(os.path.dirname(entry.path), new))))
            raise Refused("%s changed while it was judged (another entry renamed to its name?); nothing removed" % (
                shown(entry.path)))
        return new
    raise Refused("%s: no free name to set it aside (%s .. %s.99 all taken); nothing removed" % (
        shown(entry.path), shown(base), shown(base)))


def remove_at(path):
    """--remove: what stands at `path` (a file, a folder with what is in it, a link itself, a FIFO
    ...) removed by descriptors (take_away), judged before and again as it is removed; a folder at
    a name the programs know as a file (known_as_file) is set aside instead (set_folder_aside):
    nothing in it is removed."""
    entry = office_entry(path)
    try:
        st = lstat_at(entry.dir_fd, entry.name)
        if st is None:
            raise Refused("%s: no such entry" % shown(path))
        refusal = removal_refusal(entry, st)
        if refusal:
            raise Refused(refusal)
        if stat.S_ISDIR(st.st_mode) and known_as_file(entry.parts, entry.program):
            new = set_folder_aside(entry, st)
            print("Set aside %s: %s, at a name the programs know as a file; renamed to %s, nothing in it removed, its "
                  "owner and rights as they were (the name is free for the programs)." % (
                      quoted(path), entry_text(st), quoted(os.path.join(os.path.dirname(path), new))))
            return
        removed, target, count = take_away(entry.dir_fd, entry.name, st, path,
                                           still=lambda now: not removal_refusal(entry, now))
    finally:
        entry.close()
    text = entry_text(removed, target)
    if stat.S_ISDIR(removed.st_mode):
        text += ", with %d entr%s in it" % (count - 1, "y" if count == 2 else "ies")
    print("Removed %s: %s." % (quoted(path), text))


SETTINGS_MOST_BYTES = 1024 * 1024   # no settings file is larger (the programs read none larger)
WRITERS_BYTE = 0x7FFFFFF2           # the byte of a settings file its writers lock (the programs')
PROGRAM_KEYS = (b"EDITOR", b"TASTATURA")   # the keys of [SISTEM] that choose a program to run
BYTE_ORDER_MARK = b"\xEF\xBB\xBF"


def lines_with_ends(data):
    """The lines of a settings file with their ends, as the programs split them (CR LF, LF or CR)."""
    lines, start, at = [], 0, 0
    while at < len(data):
        if data[at] in (0x0D, 0x0A):
            end = at + 2 if data[at] == 0x0D and data[at + 1:at + 2] == b"\n" else at + 1
            lines.append(data[start:end])
            start = at = end
        else:
            at += 1
    if start < len(data):
        lines.append(data[start:])
    return lines


def without_program_keys(data):
    """The bytes of a settings file without the lines of the keys that choose a program to run
    (PROGRAM_KEYS in section [SISTEM], names in any case, every such section), each other byte as
    it was; and the lines left out. Sections and keys are read as the programs read them: blanks
    around a name, ";" and "#" begin a comment, a byte-order mark before the first line."""
    kept, left = [], []
    section = None
    for number, line in enumerate(lines_with_ends(data)):
        text = line.rstrip(b"\r\n")
        mark = number == 0 and text.startswith(BYTE_ORDER_MARK)
        if mark:
            text = text[len(BYTE_ORDER_MARK):]
        text = text.strip(b" \t")
        if text.startswith(b"["):
            if b"]" in text:
                section = text[1:text.index(b"]")].strip(b" \t").upper()
        elif (section == b"SISTEM" and b"=" in text and text[:1] not in (b";", b"#")
              and text[:text.index(b"=")].strip(b" \t").upper() in PROGRAM_KEYS):
            left.append(line)
            if mark:
                kept.append(BYTE_ORDER_MARK)
            continue
        kept.append(line)
    return b"".join(kept), left


def shown_lines(lines):
    return ["  " + shown(line.rstrip(b"\r\n").decode("cp1250", "surrogateescape")) for line in lines]


def lock_writers_out(fd):
    """The readers' lock of a settings file (its writers' byte, as the programs take it): no
    program writes it in place meanwhile. Waits a few seconds at most for one that does."""
    for _ in range(500):
        try:
            fcntl.lockf(fd, fcntl.LOCK_SH | fcntl.LOCK_NB, 1, WRITERS_BYTE, os.SEEK_SET)
            return
        except OSError as error:
            if error.errno not in (errno.EAGAIN, errno.EACCES, errno.EINTR):
                raise
        time.sleep(0.01)
    raise Refused("a program is writing the settings file now; run this again")


def roots_settings(path):
    """--settings: root's own settings file in place of the settings file at `path` (at the top of
    the office's program folder, *.INI in any case, a regular file of one name, anyone's): the
    same bytes without the lines of the keys that choose a program to run, written as a new file
    root:<the office's group> 0644 beside the name and renamed over it. Only from a file the
    office's group reads already (group_reads) whose bytes read as settings: any other is left as
    it is, refused, and none of its bytes are written."""
    entry = office_entry(path)
    try:
        where = shown(path)
        if not entry.program or len(entry.parts) != 1:
            raise Refused("%s: not at the top of an office's program folder; the tool writes root's own settings "
                          "only there" % where)
        if not entry.name.lower().endswith(".ini"):
            raise Refused("%s: not a settings file (*.INI)" % where)
        opened = open_entry(entry.dir_fd, entry.name)
        if opened is None:
            raise Refused("%s: no such file" % where)
        fd, st = opened
        try:
            if stat.S_ISLNK(st.st_mode):
                raise Refused("%s: a link (of %s); the tool follows no link (remove it: %s)" % (
                    where, owner_text(st.st_uid), entry.line("--remove")))
            if not stat.S_ISREG(st.st_mode):
                raise Refused("%s: not a file (%s)" % (where, entry_text(st)))
            if st.st_nlink != 1:
                raise Refused("%s: a file of %d names (a second name may be anyone's; remove it: %s)" % (
                    where, st.st_nlink, entry.line("--remove")))
            own = open_to_change(fd, st)
            try:
                lock_writers_out(own)
                data = b""
                while len(data) <= SETTINGS_MOST_BYTES:
                    chunk = os.read(own, 1 << 16)
                    if not chunk:
                        break
                    data += chunk
                if len(data) > SETTINGS_MOST_BYTES:
                    raise Refused("%s: larger than any settings file (%d bytes at most)" % (where, SETTINGS_MOST_BYTES))
                read = os.fstat(own)
                if not group_reads(read, entry.gid) or not group_reads(st, entry.gid):
                    raise Refused("%s: %s, which the office's group cannot read: none of it is copied into root's "
                                  "settings, which every operator reads; nothing written, it stays as it is (if it is "
                                  "the office's settings, see what it holds and open it to the group first: %s)" % (
                                      where, entry_text(read) + ", " + modes_line(read), entry.line("--open")))
                if not reads_as_settings(data, len(data)):
                    raise Refused("%s: %s, whose bytes do not read as settings: none of it is copied into root's "
                                  "settings; nothing written, it stays as it is" % (
                                      where, entry_text(read) + ", " + modes_line(read)))
                kept, left = without_program_keys(data)
                now = lstat_at(entry.dir_fd, entry.name)
                if now is None or (now.st_dev, now.st_ino) != (st.st_dev, st.st_ino):
                    raise Refused("%s: changed while it was read; run this again" % where)
                text = tempfile.TemporaryFile()
                try:
                    text.write(kept)
                    text.flush()
                    write_new(entry.dir_fd, Source(entry.name, text.fileno(), 0o644), group=entry.gid)
                finally:
                    text.close()
            finally:
                close(own)
        finally:
            close(fd)
        written = lstat_at(entry.dir_fd, entry.name)
    finally:
        entry.close()
    print("Root's own settings now stand at %s (%s), written from what stood there (%s):" % (
        quoted(path), modes_line(written), entry_text(st)))
    for line in shown_lines(lines_with_ends(kept)):
        print(line)
    if left:
        print("Left out, as they choose a program to run (only root chooses that, in its own file):")
        for line in shown_lines(left):
            print(line)
    else:
        print("Left out: nothing (no key of [SISTEM] there chose a program to run).")
    print("Root may now set its own choice: sudoedit %s" % quoted(path))


# --- the demo --------------------------------------------------------------------------------

def demo_refusal(folder, me):
    """Why make-demo changes nothing in the folder ("" when it may go on)."""
    st = os.fstat(folder.fd)
    where = shown(folder.path)
    if office_folder(st):
        return ("%s: an office (%s): make-demo makes a demo and nothing else; install a new version with "
                "scripts/install.sh, then scripts/office-layout.sh" % (where, modes_line(st)))
    if st.st_uid != me:
        return "%s: belongs to %s; a demo is made only in a folder of yours" % (where, owner_text(st.st_uid))
    if others_may_write(st):
        return "%s: another user may write it (%s); a demo is made only in a folder of yours alone" % (
            where, modes_line(st))
    # The data folders on the way down, and every folder right below the demo (user folders).
    fd = os.dup(folder.fd)
    try:
        for depth, name in enumerate(DATA):
            here = os.path.join(folder.path, *DATA[:depth + 1])
            entry = lstat_at(fd, name)
            if entry is None:
                break
            if not stat.S_ISDIR(entry.st_mode):
                return "%s: not a folder (%s); remove it, or make the demo elsewhere" % (
                    shown(here), "a link" if stat.S_ISLNK(entry.st_mode) else stat.filemode(entry.st_mode))
            if depth == 0 and group_shared(entry):
                return "%s: the office's data (%s): make-demo refuses an office" % (shown(here), modes_line(entry))
            if entry.st_uid != me or others_may_write(entry):
                return "%s: another user may change it (%s); make the demo elsewhere" % (
                    shown(here), modes_line(entry))
            below = os.open(name, O_DIR, dir_fd=fd)
            close(fd)
            fd = below
    finally:
        close(fd)
    for name in names_in(folder.fd):
        entry = lstat_at(folder.fd, name)
        if entry is not None and stat.S_ISDIR(entry.st_mode) and (entry.st_uid != me or others_may_write(entry)):
            return "%s/%s: another user may change it (%s); make the demo elsewhere" % (
                where, shown(name), modes_line(entry))
    for name in (".demo-generation-unfinished", "dbfcontrol", "ADSNO", ".demo-folder", "demo-generation.log"):
        entry = lstat_at(folder.fd, name)
        if entry is not None and (not stat.S_ISREG(entry.st_mode) or entry.st_uid != me):
            kind = "a link" if stat.S_ISLNK(entry.st_mode) else "not a file of yours"
            return "%s/%s: %s; remove it, then make the demo again" % (where, name, kind)
    return templates_refusal(folder, me)


def new_file(dir_fd, name, text=b""):
    """A file made anew at a name, never through what stands there (O_EXCL|O_NOFOLLOW); a
    regular file of this user already there is kept."""
    try:
        fd = os.open(name, os.O_WRONLY | os.O_CREAT | os.O_EXCL | os.O_NOFOLLOW | os.O_CLOEXEC, 0o666,
                     dir_fd=dir_fd)
    except FileExistsError:
        st = lstat_at(dir_fd, name)
        if st is None or not stat.S_ISREG(st.st_mode) or st.st_uid != os.geteuid():
            raise Refused("%s: not a file of yours; remove it" % shown(name))
        return
    try:
        os.write(fd, text)
    finally:
        os.close(fd)


def replace_file(dir_fd, name, text):
    source = tempfile.TemporaryFile()
    try:
        source.write(text)
        source.flush()
        write_new(dir_fd, Source(name, source.fileno(), 0o666 & ~current_umask()))
    finally:
        source.close()


def current_umask():
    mask = os.umask(0o022)
    os.umask(mask)
    return mask


def read_file(dir_fd, name):
    try:
        fd = os.open(name, os.O_RDONLY | os.O_NOFOLLOW | os.O_NONBLOCK | os.O_CLOEXEC, dir_fd=dir_fd)
    except FileNotFoundError:
        return None
    try:
        if not stat.S_ISREG(os.fstat(fd).st_mode):
            return None
        return os.read(fd, 1 << 16)
    finally:
        os.close(fd)


def unlink_file(dir_fd, name):
    try:
        os.unlink(name, dir_fd=dir_fd)
    except FileNotFoundError:
        pass


def data_parent(top_fd, make):
    """FIRME/FIRMA-01 of the demo opened (made when `make`), each a real folder of this user."""
    fd = os.dup(top_fd)
    me = os.geteuid()
    for name in DATA[:-1]:
        if make and lstat_at(fd, name) is None:
            os.mkdir(name, 0o777, dir_fd=fd)
        try:
            below = os.open(name, O_DIR, dir_fd=fd)
        except FileNotFoundError:
            close(fd)
            return None
        except OSError as error:
            close(fd)
            raise Refused("%s: %s (a link?)" % (name, error.strerror))
        close(fd)
        fd = below
        if os.fstat(fd).st_uid != me:
            close(fd)
            raise Refused("%s: not a folder of yours" % name)
    return fd


def remove_data(top_fd):
    """Removes the demo's data folder: only a real folder of this user, reached by descriptors
    (the removal below it follows no link)."""
    fd = data_parent(top_fd, make=False)
    if fd is None:
        return
    try:
        st = lstat_at(fd, DATA[-1])
        if st is None:
            return
        if not stat.S_ISDIR(st.st_mode) or st.st_uid != os.geteuid():
            raise Refused("%s: not a folder of yours; remove it by hand" % "/".join(DATA))
        shutil.rmtree(DATA[-1], dir_fd=fd)
    finally:
        close(fd)


def make_data(top_fd):
    fd = data_parent(top_fd, make=True)
    try:
        os.mkdir(DATA[-1], 0o777, dir_fd=fd)
    finally:
        close(fd)


def has_tables(top_fd):
    fd = data_parent(top_fd, make=False)
    if fd is None:
        return False
    try:
        try:
            data = os.open(DATA[-1], O_DIR, dir_fd=fd)
        except OSError:
            return False
        try:
            return any(name.lower().endswith(".dbf") for name in names_in(data))
        finally:
            close(data)
    finally:
        close(fd)


def demo(build, path):
    me = os.geteuid()
    files, templates = build_sources(build, whole=False)
    folder = open_folder(path, me, create=True)
    try:
        refusal = demo_refusal(folder, me)
        if refusal:
            raise Refused(refusal)
        check_targets(folder.fd, folder.path, files)
        install_into(folder, files, templates, me)
        top = folder.fd

        # The data address is stored as an absolute path (SERVER.DBF in the user's folder). The
        # folder the demo was laid out in is noted beside it; when the demo now lies elsewhere
        # (moved or copied), its stored address names another folder's data: forget it, and the
        # next start sets the address below this folder again.
        place = read_file(top, ".demo-folder")
        here = folder.path.encode("utf-8", "surrogateescape") + b"\n"
        if place is not None and place != here:
            for name in names_in(top):
                entry = lstat_at(top, name)
                if entry is None or not stat.S_ISDIR(entry.st_mode):
                    continue
                user_fd = os.open(name, O_DIR, dir_fd=top)
                try:
                    if lstat_at(user_fd, "SERVER.DBF") is not None:
                        print("The demo folder was moved: its data address is set anew (%s)." % shown(folder.path))
                        unlink_file(user_fd, "SERVER.DBF")
                finally:
                    close(user_fd)
        if place != here:
            replace_file(top, ".demo-folder", here)

        # The demo database is generated when its data folder holds no table yet, or when a
        # generation was begun and did not end (failed, or stopped): what such a try made is
        # removed first, so that a failed try never keeps the next one from generating it.
        unfinished = ".demo-generation-unfinished"
        if lstat_at(top, unfinished) is None and has_tables(top):
            return 0
        new_file(top, unfinished)
        remove_data(top)
        make_data(top)
        new_file(top, "dbfcontrol")
        program = lstat_at(top, "KUPON1")
        if program is None or not stat.S_ISREG(program.st_mode):
            return 0
        # The first start generates the demo database and ends; run it headless with an empty
        # script (its notices are acknowledged), so that the real start opens the window.
        log = os.path.join(folder.path, "demo-generation.log")
        with tempfile.NamedTemporaryFile(prefix="kupon-demo-", suffix=".script") as script:
            os.fchdir(top)
            environment = dict(os.environ, KUPON_GUI_LOG=log)
            status = subprocess.run(["./KUPON1", "--gui-script", script.name], env=environment).returncode
        if status != 0 or not has_tables(top):
            remove_data(top)
            unlink_file(top, "dbfcontrol")
            print("The demo database was not generated (see %s); the next run tries again." % shown(log),
                  file=sys.stderr)
            return 1
        unlink_file(top, unfinished)
        print("Demo database generated in %s" % shown(os.path.join(folder.path, *DATA)))
        return 0
    finally:
        folder.close()
        for source in files + templates:
            close(source.fd)


USAGE = """usage: office-layout GROUP FOLDER [OPERATOR...]
       office-layout --open PATH [--seen DIGEST]
       office-layout --remove PATH
       office-layout --settings PATH"""

VERBS = {"--open": open_to_group, "--remove": remove_at, "--settings": roots_settings}


def office(args):
    """The office's tool (office-layout): 0 when done, 1 when refused (one line on stderr says
    why), 2 for arguments it does not take."""
    if args and args[0] in VERBS:
        seen = args[3] if args[0] == "--open" and len(args) == 4 and args[2] == "--seen" else None
        if (len(args) != 2 and seen is None) or not args[1].startswith("/") or (
                seen is not None and not re.fullmatch("[0-9a-f]{%d}" % DIGEST_HEX, seen)):
            print(USAGE + "\n(PATH is absolute; DIGEST as --open showed it)", file=sys.stderr)
            return 2
        act = (lambda: open_to_group(args[1], seen)) if seen is not None else (lambda: VERBS[args[0]](args[1]))
    elif len(args) >= 2 and not args[0].startswith("-"):
        if not GROUP_NAME.fullmatch(args[0]) or args[0] == "root":
            print("Not a group for the operators: %s" % quoted(args[0]), file=sys.stderr)
            return 2
        act = lambda: layout(args[0], args[1], args[2:])
    else:
        print(USAGE, file=sys.stderr)
        return 2
    if os.geteuid() != 0:
        print("Only root runs the office's tool (with sudo)", file=sys.stderr)
        return 1
    try:
        act()
    except Refused as refusal:
        print(str(refusal), file=sys.stderr)
        return 1
    except OSError as error:
        where = args[1] if args[0] in VERBS else error.filename or args[1]
        print("%s: %s (nothing more was done)" % (shown(where), error.strerror or error), file=sys.stderr)
        return 1
    return 0


def main(argv):
    # Names are bytes: what a terminal's encoding cannot show is written escaped, never refused.
    sys.stdout.reconfigure(errors="backslashreplace")
    sys.stderr.reconfigure(errors="backslashreplace")
    if os.path.basename(sys.argv[0]) == TOOL:   # the office's tool, installed
        ran[0] = "sudo " + quoted(os.path.abspath(sys.argv[0]))
        own_folder[0] = os.path.dirname(os.path.abspath(sys.argv[0]))
        return office(argv)
    if argv[:1] == ["office"]:
        return office(argv[1:])
    try:
        if len(argv) == 3 and argv[0] == "install":
            install(argv[1], argv[2])
            return 0
        if len(argv) == 3 and argv[0] == "demo":
            return demo(argv[1], argv[2])
    except Refused as refusal:
        print(str(refusal), file=sys.stderr)
        return 1
    print(__doc__.split("\n\n")[1], file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
