// What the window tests of runs under a progress box look for.
#pragma once

#include "resources/resource.h"

#include <windows.h>

// A visible progress box of this thread.
inline bool ProgressBoxShows()
{
    bool shows = false;
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND hwnd, LPARAM param) -> BOOL {
            if (::IsWindowVisible(hwnd) && ::GetDlgItem(hwnd, IDC_PROGRESS_BAR))
                *reinterpret_cast<bool*>(param) = true;
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&shows));
    return shows;
}
