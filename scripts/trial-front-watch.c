/* Watches another program's X window while the program under trial runs: every few
 * milliseconds, whether the keyboard focus is still on that window, and whether a window mapped
 * above it covers part of it. Ends when the stop file appears, and prints one line:
 *   focus-taken N covered N first-focus 0x... "name" first-cover 0x... "name" at-ms F C
 * (F and C: when the focus was first taken and the window first covered, in ms after the watch
 * began; -1 for never).
 * Usage: trial-front-watch WINDOW_ID STOP_FILE
 * Build: cc -O2 -o trial-front-watch trial-front-watch.c -lX11 */
#include <X11/Xlib.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

static Window top_level(Display *d, Window root, Window w)
{
    while (w && w != root && w != PointerRoot) {
        Window r, parent, *children = NULL;
        unsigned int n = 0;
        if (!XQueryTree(d, w, &r, &parent, &children, &n))
            return 0;
        if (children)
            XFree(children);
        if (parent == root)
            return w;
        w = parent;
    }
    return 0;
}

/* The window's name, or under a window manager's frame the name of the window it holds. */
static char *name_within(Display *d, Window w, int depth)
{
    char *name = NULL;
    if (XFetchName(d, w, &name) && name && *name)
        return name;
    if (name)
        XFree(name);
    name = NULL;
    Window r, parent, *children = NULL;
    unsigned int n = 0;
    if (depth > 0 && XQueryTree(d, w, &r, &parent, &children, &n)) {
        for (unsigned int i = 0; i < n && !name; ++i)
            name = name_within(d, children[i], depth - 1);
    }
    if (children)
        XFree(children);
    return name;
}

static long now_ms(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000L + t.tv_nsec / 1000000L;
}

static int overlaps(XWindowAttributes *a, XWindowAttributes *b)
{
    return a->x < b->x + b->width && b->x < a->x + a->width && a->y < b->y + b->height &&
           b->y < a->y + a->height;
}

static int handler(Display *d, XErrorEvent *e)
{
    (void)d;
    (void)e;
    return 0; /* windows come and go between two looks */
}

int main(int argc, char **argv)
{
    if (argc < 3) {
        fprintf(stderr, "usage: %s WINDOW_ID STOP_FILE\n", argv[0]);
        return 2;
    }
    Display *d = XOpenDisplay(NULL);
    if (!d)
        return 2;
    XSetErrorHandler(handler);
    const Window other = (Window)strtoul(argv[1], NULL, 0);
    const Window root = DefaultRootWindow(d);
    const Window otherTop = top_level(d, root, other);
    long focusTaken = 0, covered = 0;
    Window firstFocus = 0, firstCover = 0;
    /* Named when first seen: a box is gone by the end of the watch. */
    char *focusName = NULL, *coverName = NULL;
    int wasFocused = 1, wasCovered = 0;
    const struct timespec pause = {0, 5 * 1000 * 1000};
    const long start = now_ms();
    long focusAt = -1, coverAt = -1;
    while (access(argv[2], F_OK) != 0) {
        Window focus;
        int revert;
        XGetInputFocus(d, &focus, &revert);
        const Window focusTop = focus > PointerRoot ? top_level(d, root, focus) : 0;
        /* The focus on another window than the other program's, not on nothing. */
        const int taken = focusTop && focusTop != otherTop;
        if (taken && wasFocused) {
            ++focusTaken;
            if (!firstFocus) {
                firstFocus = focusTop;
                focusAt = now_ms() - start;
                focusName = name_within(d, focusTop, 3);
            }
        }
        wasFocused = !taken;

        Window r, parent, *children = NULL;
        unsigned int n = 0;
        int isCovered = 0;
        XWindowAttributes otherAttr;
        if (XGetWindowAttributes(d, otherTop, &otherAttr) &&
            XQueryTree(d, root, &r, &parent, &children, &n)) {
            unsigned int i = 0;
            while (i < n && children[i] != otherTop)
                ++i;
            /* Children come bottom to top: those after the other window stand above it. */
            for (++i; i < n; ++i) {
                XWindowAttributes a;
                if (XGetWindowAttributes(d, children[i], &a) && a.map_state == IsViewable &&
                    overlaps(&a, &otherAttr)) {
                    isCovered = 1;
                    if (!firstCover) {
                        firstCover = children[i];
                        coverAt = now_ms() - start;
                        coverName = name_within(d, children[i], 3);
                    }
                    break;
                }
            }
        }
        if (children)
            XFree(children);
        if (isCovered && !wasCovered)
            ++covered;
        wasCovered = isCovered;
        nanosleep(&pause, NULL);
    }
    printf("focus-taken %ld covered %ld first-focus 0x%lx \"%s\" first-cover 0x%lx \"%s\" at-ms %ld %ld\n",
           focusTaken, covered, (unsigned long)firstFocus, focusName ? focusName : "",
           (unsigned long)firstCover, coverName ? coverName : "", focusAt, coverAt);
    XCloseDisplay(d);
    return 0;
}
