/* A disk that holds writes back on demand, for the tests of saves onto a stalled disk: a host
 * library that the test runners preload into Wine's processes (LD_PRELOAD), where the writes of a
 * Windows program to a file become write() and pwrite() calls.
 *
 * A folder D stalls once its control file "D.stall" (beside it, outside it) holds a number of
 * seconds: the next write to a file in D starts the stall and removes the control file; it, and
 * every write to a file in D that comes while the stall lasts, waits until the stall ends. The
 * stall's start ("stall <time> <path> <seconds>") and end ("end <time>") are added to "D.stall.log".
 * Every other write passes at once. Nothing needs a mount or a privilege, so it runs wherever the
 * tests run. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <pthread.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

static pthread_mutex_t g_lock = PTHREAD_MUTEX_INITIALIZER;
static char g_folder[PATH_MAX]; /* the folder whose stall lasts, until g_until */
static double g_until;

static double Now(clockid_t clock)
{
    struct timespec t;
    clock_gettime(clock, &t);
    return (double)t.tv_sec + t.tv_nsec / 1e9;
}

/* Written past this library's own write(), which would look at the log file again. */
static void Log(const char* folder, const char* format, ...)
{
    char path[PATH_MAX + 16], line[PATH_MAX + 64];
    snprintf(path, sizeof path, "%s.stall.log", folder);
    va_list args;
    va_start(args, format);
    const int n = vsnprintf(line, sizeof line, format, args);
    va_end(args);
    const int fd = (int)syscall(SYS_open, path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return;
    syscall(SYS_write, fd, line, (size_t)(n < (int)sizeof line ? n : (int)sizeof line - 1));
    syscall(SYS_close, fd);
}

/* The seconds the folder's control file arms, the file taken away; 0 when none is armed. */
static double TakeArmedStall(const char* folder)
{
    char control[PATH_MAX + 8];
    snprintf(control, sizeof control, "%s.stall", folder);
    const int fd = (int)syscall(SYS_open, control, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return 0.0;
    char text[32] = {0};
    const long n = syscall(SYS_read, fd, text, sizeof text - 1);
    syscall(SYS_close, fd);
    unlink(control);
    const double seconds = n > 0 ? atof(text) : 0.0;
    return seconds > 0.0 ? seconds : 5.0;
}

static void SleepFor(double seconds)
{
    struct timespec t = {(time_t)seconds, (long)((seconds - (time_t)seconds) * 1e9)};
    while (nanosleep(&t, &t) != 0 && errno == EINTR) {
    }
}

/* The folder of the regular file behind fd, into folder; false for anything else. */
static int FolderOf(int fd, char folder[PATH_MAX], const char** name)
{
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        return 0;
    char link[64];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = readlink(link, folder, PATH_MAX - 1);
    if (n <= 0)
        return 0;
    folder[n] = '\0';
    char* slash = strrchr(folder, '/');
    if (!slash || slash == folder)
        return 0;
    *slash = '\0';
    *name = slash + 1;
    return 1;
}

/* Waits while a stall of the folder of the file behind fd lasts, starting an armed one. */
static void StallIfDue(int fd)
{
    const int saved = errno;
    char folder[PATH_MAX];
    const char* name = NULL;
    if (!FolderOf(fd, folder, &name)) {
        errno = saved;
        return;
    }
    pthread_mutex_lock(&g_lock);
    const double now = Now(CLOCK_MONOTONIC);
    double left = 0.0;
    if (g_until > now && strcmp(g_folder, folder) == 0) {
        left = g_until - now;
    } else {
        const double seconds = TakeArmedStall(folder);
        if (seconds > 0.0) {
            g_until = now + seconds;
            snprintf(g_folder, sizeof g_folder, "%s", folder);
            Log(folder, "stall %.3f %s/%s %.1f\n", Now(CLOCK_REALTIME), folder, name, seconds);
            left = seconds;
        }
    }
    pthread_mutex_unlock(&g_lock);
    if (left > 0.0) {
        SleepFor(left);
        pthread_mutex_lock(&g_lock);
        if (g_until > 0.0 && Now(CLOCK_MONOTONIC) >= g_until && strcmp(g_folder, folder) == 0) {
            g_until = 0.0;
            Log(folder, "end %.3f\n", Now(CLOCK_REALTIME));
        }
        pthread_mutex_unlock(&g_lock);
    }
    errno = saved;
}

#define NEXT(name) ((__typeof__(&name))dlsym(RTLD_NEXT, #name))

ssize_t write(int fd, const void* data, size_t n)
{
    static __typeof__(&write) next;
    if (!next)
        next = NEXT(write);
    StallIfDue(fd);
    return next(fd, data, n);
}

ssize_t pwrite(int fd, const void* data, size_t n, off_t offset)
{
    static __typeof__(&pwrite) next;
    if (!next)
        next = NEXT(pwrite);
    StallIfDue(fd);
    return next(fd, data, n, offset);
}

ssize_t pwrite64(int fd, const void* data, size_t n, off64_t offset)
{
    static __typeof__(&pwrite64) next;
    if (!next)
        next = NEXT(pwrite64);
    StallIfDue(fd);
    return next(fd, data, n, offset);
}
