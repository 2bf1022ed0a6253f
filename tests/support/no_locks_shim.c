/* Loaded into a program under test (LD_PRELOAD): the files below KUPON_NO_LOCKS_ROOT lie on a
 * share that offers no locks. Every lock asked of such a file (fcntl's F_SETLK, F_SETLKW, F_GETLK
 * and their open-file-description forms, flock) fails with ENOLCK, as such a share refuses it;
 * every other call, and every lock of a file elsewhere, goes on as it is. A file is told by the
 * name the system gives its open (/proc/self/fd). KUPON_NO_LOCKS_BUT_BYTE=<offset>: a lock of
 * that one byte is made as asked (a share whose lock server refuses the locks asked after the
 * table's open, such as its record and append bytes). */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/file.h>
#include <unistd.h>

static int below_root(int fd)
{
    const char* root = getenv("KUPON_NO_LOCKS_ROOT");
    if (!root || !*root)
        return 0;
    char link[64];
    char path[4096];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = readlink(link, path, sizeof path - 1);
    if (n < 0)
        return 0;
    path[n] = '\0';
    const size_t len = strlen(root);
    return strncmp(path, root, len) == 0 && (path[len] == '/' || path[len] == '\0');
}

static int lock_command(int cmd)
{
    switch (cmd) {
    case F_SETLK:
    case F_SETLKW:
    case F_GETLK:
    case F_OFD_SETLK:
    case F_OFD_SETLKW:
    case F_OFD_GETLK:
        return 1;
    default:
        return 0;
    }
}

typedef int (*fcntl_fn)(int, int, ...);

/* Whether the lock asked is of the one byte let through. */
static int byte_let_through(void* arg)
{
    const char* byte = getenv("KUPON_NO_LOCKS_BUT_BYTE");
    const struct flock* fl = (const struct flock*)arg;
    return byte && *byte && fl && fl->l_start == (off_t)atoll(byte) && fl->l_len == 1;
}

/* A lock of a file below the root refused, anything else made by the C library's own call. */
static int refused_or_forwarded(const char* name, int fd, int cmd, void* arg)
{
    if (lock_command(cmd) && below_root(fd) && !byte_let_through(arg)) {
        errno = ENOLCK;
        return -1;
    }
    fcntl_fn real = (fcntl_fn)dlsym(RTLD_NEXT, name);
    if (!real)
        real = (fcntl_fn)dlsym(RTLD_NEXT, "fcntl");
    return real(fd, cmd, arg);
}

/* The third argument is taken as a pointer, as the C library itself takes it: an int given
 * there travels in the same place. */
int fcntl(int fd, int cmd, ...)
{
    va_list ap;
    va_start(ap, cmd);
    void* arg = va_arg(ap, void*);
    va_end(ap);
    return refused_or_forwarded("fcntl", fd, cmd, arg);
}

int fcntl64(int fd, int cmd, ...)
{
    va_list ap;
    va_start(ap, cmd);
    void* arg = va_arg(ap, void*);
    va_end(ap);
    return refused_or_forwarded("fcntl64", fd, cmd, arg);
}

int flock(int fd, int operation)
{
    if (below_root(fd)) {
        errno = ENOLCK;
        return -1;
    }
    int (*real)(int, int) = (int (*)(int, int))dlsym(RTLD_NEXT, "flock");
    return real(fd, operation);
}
