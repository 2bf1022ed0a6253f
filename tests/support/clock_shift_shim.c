/* Loaded into a program under test (LD_PRELOAD): this computer's clock runs KUPON_CLOCK_SHIFT_S
 * seconds off (ahead when positive, behind when negative), as a computer whose clock is set
 * wrong. The time of day the C library gives (clock_gettime of the real-time clocks,
 * gettimeofday, time) is shifted; the file systems' own stamps (a file's times) are not, as
 * they are not on a computer whose clock is off from the file server's. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdlib.h>
#include <sys/time.h>
#include <time.h>

static long shift_seconds(void)
{
    const char* shift = getenv("KUPON_CLOCK_SHIFT_S");
    return shift ? atol(shift) : 0;
}

int clock_gettime(clockid_t clock, struct timespec* tp)
{
    int (*real)(clockid_t, struct timespec*) = (int (*)(clockid_t, struct timespec*))dlsym(RTLD_NEXT, "clock_gettime");
    const int result = real(clock, tp);
    if (result == 0 && (clock == CLOCK_REALTIME || clock == CLOCK_REALTIME_COARSE))
        tp->tv_sec += shift_seconds();
    return result;
}

int gettimeofday(struct timeval* tv, void* tz)
{
    int (*real)(struct timeval*, void*) = (int (*)(struct timeval*, void*))dlsym(RTLD_NEXT, "gettimeofday");
    const int result = real(tv, tz);
    if (result == 0)
        tv->tv_sec += shift_seconds();
    return result;
}

time_t time(time_t* out)
{
    struct timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    if (out)
        *out = now.tv_sec;
    return now.tv_sec;
}
