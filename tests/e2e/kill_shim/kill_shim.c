/* Loaded into a program under test (LD_PRELOAD): every change of a name in a folder (rename,
 * link, unlink, remove, truncate) of a path below KUPON_KILL_ROOT, or relative, is a kill point.
 * KUPON_KILL_LOG: each point is appended to that file as "<n> <call> <path> [<path>]".
 * KUPON_KILL_AT=<n>: the program kills itself with SIGKILL right before point n.
 * KUPON_KILL_BEFORE="<call> <name> [<name>]": right before the first point of that call whose
 * paths end in those names (compared without regard to case; "*" is any name).
 * KUPON_STOP_BEFORE="<call> <name> [<name>]": at such a point the program stops itself (SIGSTOP)
 * instead, once, after writing "stopped <pid>" to the file KUPON_STOP_REPORT; continued
 * (SIGCONT), it makes the call and goes on. KUPON_FAIL_BEFORE="<call> <name> [<name>]": every
 * such call is refused without being made, as a full disk refuses it (-1, errno ENOSPC).
 * KUPON_KILL_MKDIR=1: the making of a folder (mkdir, mkdirat) is a point too. Nothing else
 * changes. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <strings.h>
#include <sys/types.h>
#include <unistd.h>

static long points;

static int below_root(const char* path)
{
    const char* root = getenv("KUPON_KILL_ROOT");
    if (!path)
        return 0;
    if (path[0] != '/')
        return 1;
    return root && strncmp(path, root, strlen(root)) == 0;
}

static const char* last_part(const char* path)
{
    const char* slash = path ? strrchr(path, '/') : NULL;
    return slash ? slash + 1 : (path ? path : "");
}

/* Whether `path` ends in the name `want` (its last part compared without regard to case). */
static int names(const char* path, const char* want, size_t len)
{
    if (len == 1 && want[0] == '*')
        return 1;
    const char* last = last_part(path);
    return strlen(last) == len && strncasecmp(last, want, len) == 0;
}

static int matches(const char* variable, const char* call, const char* a, const char* b)
{
    const char* wanted = getenv(variable);
    if (!wanted || !*wanted)
        return 0;
    const char* sp = strchr(wanted, ' ');
    if (!sp || (size_t)(sp - wanted) != strlen(call) || strncmp(wanted, call, strlen(call)) != 0)
        return 0;
    const char* first = sp + 1;
    const char* sp2 = strchr(first, ' ');
    const size_t first_len = sp2 ? (size_t)(sp2 - first) : strlen(first);
    if (!names(a, first, first_len))
        return 0;
    return !sp2 || (b && names(b, sp2 + 1, strlen(sp2 + 1)));
}

/* Whether the call is to be refused (KUPON_FAIL_BEFORE); errno is set for it then. */
static int point(const char* call, const char* a, const char* b)
{
    if (!below_root(a) && !(b && below_root(b)))
        return 0;
    ++points;
    const char* log = getenv("KUPON_KILL_LOG");
    if (log && *log) {
        FILE* f = fopen(log, "a");
        if (f) {
            fprintf(f, "%ld %s %s%s%s\n", points, call, a, b ? " " : "", b ? b : "");
            fclose(f);
        }
    }
    const char* at = getenv("KUPON_KILL_AT");
    if ((at && atol(at) == points) || matches("KUPON_KILL_BEFORE", call, a, b))
        kill(getpid(), SIGKILL);
    static int stopped;
    if (!stopped && matches("KUPON_STOP_BEFORE", call, a, b)) {
        stopped = 1;
        const char* report = getenv("KUPON_STOP_REPORT");
        FILE* f = report && *report ? fopen(report, "a") : NULL;
        if (f) {
            fprintf(f, "stopped %ld\n", (long)getpid());
            fclose(f);
        }
        kill(getpid(), SIGSTOP);
    }
    if (matches("KUPON_FAIL_BEFORE", call, a, b)) {
        errno = ENOSPC;
        return 1;
    }
    return 0;
}

#define NEXT(name) ((__typeof__(&name))dlsym(RTLD_NEXT, #name))

int rename(const char* a, const char* b)
{
    if (point("rename", a, b))
        return -1;
    return NEXT(rename)(a, b);
}

int renameat(int fa, const char* a, int fb, const char* b)
{
    if (point("rename", a, b))
        return -1;
    return NEXT(renameat)(fa, a, fb, b);
}

int renameat2(int fa, const char* a, int fb, const char* b, unsigned flags)
{
    if (point("rename", a, b))
        return -1;
    return NEXT(renameat2)(fa, a, fb, b, flags);
}

int link(const char* a, const char* b)
{
    if (point("link", a, b))
        return -1;
    return NEXT(link)(a, b);
}

int linkat(int fa, const char* a, int fb, const char* b, int flags)
{
    if (point("link", a, b))
        return -1;
    return NEXT(linkat)(fa, a, fb, b, flags);
}

int unlink(const char* a)
{
    if (point("unlink", a, NULL))
        return -1;
    return NEXT(unlink)(a);
}

int unlinkat(int fd, const char* a, int flags)
{
    if (point("unlink", a, NULL))
        return -1;
    return NEXT(unlinkat)(fd, a, flags);
}

int remove(const char* a)
{
    if (point("unlink", a, NULL))
        return -1;
    return NEXT(remove)(a);
}

int truncate(const char* a, off_t len)
{
    if (point("truncate", a, NULL))
        return -1;
    return NEXT(truncate)(a, len);
}

int ftruncate(int fd, off_t len)
{
    char link_name[64];
    char path[4096];
    snprintf(link_name, sizeof link_name, "/proc/self/fd/%d", fd);
    const ssize_t n = readlink(link_name, path, sizeof path - 1);
    if (n > 0) {
        path[n] = '\0';
        if (point("truncate", path, NULL))
            return -1;
    }
    return NEXT(ftruncate)(fd, len);
}

static int folders_are_points(void)
{
    const char* on = getenv("KUPON_KILL_MKDIR");
    return on && strcmp(on, "1") == 0;
}

int mkdir(const char* a, mode_t mode)
{
    if (folders_are_points() && point("mkdir", a, NULL))
        return -1;
    return NEXT(mkdir)(a, mode);
}

int mkdirat(int fd, const char* a, mode_t mode)
{
    if (folders_are_points() && point("mkdir", a, NULL))
        return -1;
    return NEXT(mkdirat)(fd, a, mode);
}
