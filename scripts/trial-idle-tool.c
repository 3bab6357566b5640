/* The Windows side of scripts/trial-idle: finds the real program's windows and sends them what
 * another program would.
 *   rect CLASS TEXT   the screen rectangle of a visible child window of the main window
 *   post MESSAGE      posts a message to the main window
 *   query             sends the log-off query and prints the answer and how long it took
 */
#include <windows.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static const char *g_class, *g_text;
static HWND g_found;

static BOOL CALLBACK Match(HWND hwnd, LPARAM unused)
{
    char cls[64] = "", text[64] = "";
    (void)unused;
    GetClassNameA(hwnd, cls, sizeof cls);
    GetWindowTextA(hwnd, text, sizeof text);
    if (IsWindowVisible(hwnd) && !strcmp(cls, g_class) && !strcmp(text, g_text)) {
        g_found = hwnd;
        return FALSE;
    }
    return TRUE;
}

int main(int argc, char** argv)
{
    HWND main = FindWindowA("ZelimFrame", NULL);
    if (!main || argc < 2) {
        fprintf(stderr, "no main window\n");
        return 1;
    }
    if (!strcmp(argv[1], "rect") && argc == 4) {
        RECT r;
        g_class = argv[2];
        g_text = argv[3];
        EnumChildWindows(main, Match, 0);
        if (!g_found || !GetWindowRect(g_found, &r))
            return 1;
        printf("%ld %ld %ld %ld\n", r.left, r.top, r.right, r.bottom);
        return 0;
    }
    if (!strcmp(argv[1], "post") && argc == 3)
        return PostMessageA(main, (UINT)strtoul(argv[2], NULL, 0), 0, 0) ? 0 : 1;
    if (!strcmp(argv[1], "query")) {
        DWORD_PTR answer = 0;
        DWORD start = GetTickCount();
        LRESULT ok = SendMessageTimeoutA(main, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF,
                                         SMTO_NORMAL, 30000, &answer);
        printf("%s %lu\n", ok ? (answer ? "yes" : "no") : "none", GetTickCount() - start);
        return 0;
    }
    return 1;
}
