// Where the user points to open the real program's menus: the File title of the menu bar, the
// chevron at the right end of the standard toolbar, the icon of the main window's caption.
#pragma once

#include "tests/app/ProgramProcess_win.h"

#include <windows.h>

#include <algorithm>

namespace programtest {

// Finds screen points by asking the running program's windows where they are. Two finders look up
// a toolbar by class and text and step in from its edge; the third hit-tests the caption. Each
// returns false and leaves the point unchanged when it finds nothing, so check the result before
// clicking there.
inline HWND ChildOf(HWND main, const char* cls, const char* text)
{
    struct Search {
        const char* cls;
        const char* text;
        HWND found = nullptr;
    } search{cls, text};
    ::EnumChildWindows(
        main,
        [](HWND hwnd, LPARAM param) -> BOOL {
            auto* s = reinterpret_cast<Search*>(param);
            // The class is compared first, so only windows of that class are sent the text
            // request, which can wait seconds.
            if (ClassOf(hwnd) == s->cls && TextOf(hwnd) == s->text && ::IsWindowVisible(hwnd)) {
                s->found = hwnd;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

inline bool FileTitle(HWND main, POINT& at)
{
    HWND bar = ChildOf(main, "XTPToolBarWindow", "Menu Bar");
    RECT r{};
    if (!bar || !::GetWindowRect(bar, &r))
        return false;
    // A bar at left 100, top 50, bottom 74 gives (120, 62).
    at = {r.left + 20, (r.top + r.bottom) / 2};
    return true;
}

inline bool ToolbarChevron(HWND main, POINT& at)
{
    HWND bar = ChildOf(main, "XTPToolBarWindow", "Standard");
    RECT r{};
    if (!bar || !::GetWindowRect(bar, &r))
        return false;
    at = {r.right - 6, (r.top + r.bottom) / 2};
    return true;
}

inline bool CaptionIcon(HWND main, POINT& at)
{
    RECT r{};
    ::GetWindowRect(main, &r);
    // A maximized window can start off screen: with left at -8, x runs from 0 to 31.
    for (LONG y = std::max<LONG>(r.top, 0); y < r.top + 40; ++y)
        for (LONG x = std::max<LONG>(r.left, 0); x < r.left + 40; ++x) {
            DWORD_PTR hit = 0;
            // A timed-out send returns 0, so its hit value is not used.
            if (::SendMessageTimeoutA(main, WM_NCHITTEST, 0, MAKELPARAM(x, y), 0, kPollTimeoutMs,
                                      &hit) &&
                hit == HTSYSMENU) {
                at = {x + 2, y + 2};
                return true;
            }
        }
    return false;
}

inline void ClickAtScreen(POINT at)
{
    // Mouse moves the pointer before pressing, so both calls need the same point.
    Mouse(at, MOUSEEVENTF_LEFTDOWN);
    Mouse(at, MOUSEEVENTF_LEFTUP);
}

}  // namespace programtest
