#!/usr/bin/python3
"""Fills and lays out a program folder without ever acting through what another user can change.

    program_folder.py install BUILD FOLDER        (scripts/install.sh)
    program_folder.py layout GROUP FOLDER [OPERATOR...]   (scripts/office-layout.sh)
    program_folder.py demo BUILD FOLDER           (scripts/make-demo.sh)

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

import grp
import os
import pwd
import secrets
import shutil
import stat
import subprocess
import sys
import tempfile
import unicodedata

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

PROGRAMS = ("KUPON1", "KUPON1_prenos", "database_change")
ENGINE = "KORENDIR9.DLL"
HELP = "KUPON1.PDF"
TEMPLATES = "REPORT"
NO_ADS_CLIENT = "ADSNO"
DATA = ("FIRME", "FIRMA-01", "2001")   # the demo's data folder, below the program folder

MOST_LEVELS = 32   # folders below the program folder the layout goes into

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
                if st.st_uid not in (0, me):
                    raise Refused("%s: a link of %s; name the folder it leads to" % (
                        shown(where), owner_text(st.st_uid)))
                links += 1
                if links > 40:
                    raise Refused("%s: too many links on the way" % shown(path))
                target = os.readlink(part, dir_fd=fd)
                todo = [p for p in target.split("/") if p] + todo
                if target.startswith("/"):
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


def write_new(dir_fd, source):
    """Writes the source as a new file beside its name and renames it over the name."""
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
            raise Refused("%s: belongs to %s; a program folder is root's (chown root %s)" % (
                shown(folder.path), owner_text(st.st_uid), shown(folder.path)))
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
            print("An office: run scripts/office-layout.sh %s %s again." % (group_name(st.st_gid), shown(folder.path)))
    finally:
        folder.close()
        for source in files + templates:
            close(source.fd)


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


class Layout:
    def __init__(self, group, gid, top):
        self.group, self.gid, self.top = group, gid, top
        self.roots = []       # (name, stat): only root may replace
        self.shared = []      # (name, stat): the operators write together
        self.left = []        # lines: what was left as it is, and why
        self.failures = 0     # what the system refused to change

    def member(self, uid):
        try:
            user = pwd.getpwuid(uid)
        except KeyError:
            return False
        return user.pw_gid == self.gid or user.pw_name in grp.getgrgid(self.gid).gr_mem

    def members_entry(self, st):
        """Whether the entry is a member's: its owner is a member, or a user removed since (unknown
        here) whose entry has the office's group, which only members give their entries (the
        folders are setgid): it stays what it was, a member's, as the programs count it."""
        if known_user(st.st_uid):
            return self.member(st.st_uid)
        return st.st_gid == self.gid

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
            if st.st_uid == 0 and lower != DATA[0].lower() and not self.member_name(name):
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

    # Notes on what the layout does not change.
    def removal(self, relative, st):
        """The command that removes the entry, as the programs' boxes give it."""
        return "sudo rm %s-- '%s'" % ("-r " if stat.S_ISDIR(st.st_mode) else "", self.path(relative))

    def not_roots(self, relative, st):
        self.left.append("  NOT root's, left to %s: %s (remove it: %s, or put root's own in its place)" % (
            owner_text(st.st_uid), self.path(relative), self.removal(relative, st)))

    def not_offices(self, relative, st):
        self.left.append("  not the office's, left to %s: %s (remove it: %s, or give it to a member)" % (
            owner_text(st.st_uid), self.path(relative), self.removal(relative, st)))

    def roots_own(self, relative, st):
        self.left.append("  root's alone, left as it is: %s (%s; not made by the office's programs: move it "
                         "out, or if it is the office's, chgrp -R %s and chmod -R g+rwX it and lay out again)" % (
                             self.path(relative), modes_line(st), self.group))

    def roots_settings(self, relative, st):
        readers = (st.st_gid == self.gid and st.st_mode & stat.S_IRGRP) or st.st_mode & stat.S_IROTH
        how = ("the operators read them, only root changes them: sudoedit %s" % self.path(relative) if readers else
               "but the operators cannot read them and their programs stop: sudo chgrp %s %s; sudo chmod g+r %s" % (
                   self.group, self.path(relative), self.path(relative)))
        self.left.append("  root's alone, left as it is: %s (%s; root's own settings on purpose: %s)" % (
            self.path(relative), modes_line(st), how))

    def roots_folder(self, relative, st):
        self.left.append("  root's folder, none of the office's (FIRME/, REPORT/, root/, the operators' "
                         "user folders), left as it is: %s/ (%s)" % (self.path(relative), modes_line(st)))

    def second_name(self, relative, st):
        self.left.append("  %d names, left as it is: %s (a second name may be anyone's: remove the names "
                         "you did not make)" % (st.st_nlink, self.path(relative)))

    def other_entry(self, relative, st):
        if stat.S_ISLNK(st.st_mode):
            self.left.append("  link left as it is: %s (%s: counts only where its owner's files count)" % (
                self.path(relative), owner_text(st.st_uid)))
        else:
            self.left.append("  neither a file nor a folder, left as it is: %s" % self.path(relative))

    def written_by_others(self, relative, st):
        self.left.append("  root's, but others may have written it, left as it is: %s (%s; install it "
                         "anew, or remove it)" % (self.path(relative), stat.filemode(st.st_mode)))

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
                self.roots_own(relative, now)
                return None
            if group and now.st_gid != self.gid:
                os.fchown(own, -1, self.gid)
            os.fchmod(own, mode)
            return os.fstat(own)
        finally:
            if own != fd:
                close(own)

    def each(self, dir_fd, relative, handle):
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
                handle(fd, st, entry_relative, name)
            except OSError as error:
                self.failed(entry_relative, error)
            finally:
                close(fd)

    def failed(self, relative, error):
        self.failures += 1
        self.left.append("  NOT laid out: %s (%s)" % (self.path(relative), error.strerror or error))

    def lay_out(self, fd, st, relative, name, place, trusted):
        """Lays out an entry at its place, judged by judge(): a folder with what is in it first
        (each entry at the folder's place), then the folder itself; a file of root's. A member's
        file is left as the programs made it (the folders above keep others out). An entry of the
        program folder is listed with its modes after. `trusted`: the entry lies in root's work
        (see roots_work)."""
        note = self.judge(st, place, trusted)
        if note is not None:
            note(relative, st)
            return
        if stat.S_ISDIR(st.st_mode):
            if self.too_deep(relative):
                return
            inside = trusted and self.roots_work(st)
            # What is in it first: the folder is opened to the group only after, so nothing an
            # operator renames into it meanwhile is taken for the office's own.
            self.each(fd, relative, lambda entry_fd, entry_st, entry_relative, entry_name: self.lay_out(
                entry_fd, entry_st, entry_relative, entry_name, place, inside))
            name += "/"
        elif st.st_uid != 0:
            if "/" not in relative:
                self.shared.append((name, st))   # an operator's settings file: theirs
            return
        now = self.change(fd, st, place.mode(st, trusted), relative, place.group)
        if now is not None and "/" not in relative:
            getattr(self, place.listed).append((name, now))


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
            raise Refused("%s: belongs to %s; an office's program folder is root's: chown root %s first "
                          "(the layout never makes another user's file or folder root's)" % (
                              shown(folder.path), owner_text(st.st_uid), shown(folder.path)))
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

        lay = Layout(group, gid, folder.path)
        trusted = lay.roots_work(st) and not lay.was_offices(folder.fd, operators_before)
        # Depth first: the program folder is opened to the group only once what is in it is
        # laid out, each folder below it likewise, so a name an operator renames in is never
        # judged as one root put there.
        lay.each(folder.fd, "", lambda fd, entry, relative, name: lay.lay_out(
            fd, entry, relative, name, lay.place_at_top(name, entry), trusted))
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


def main(argv):
    try:
        if len(argv) == 3 and argv[0] == "install":
            install(argv[1], argv[2])
            return 0
        if len(argv) >= 3 and argv[0] == "layout":
            layout(argv[1], argv[2], argv[3:])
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
