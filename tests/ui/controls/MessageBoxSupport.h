// The program's message box found among this thread's windows, for the tests that answer it from
// inside its modal loop.
#pragma once

#include "resources/resource.h"

#include <windows.h>

namespace messageboxsupport {

inline HWND FindMessageBox(bool shownOnly)
{
    struct Search {
        bool shownOnly;
        HWND found;
    } search{shownOnly, nullptr};
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND w, LPARAM param) -> BOOL {
            auto* s = reinterpret_cast<Search*>(param);
            if (!::GetDlgItem(w, IDC_MESSAGE_HEADING) || (s->shownOnly && !::IsWindowVisible(w)))
                return TRUE;
            s->found = w;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

}  // namespace messageboxsupport

// The message box of this thread that is shown, or null.
inline HWND ShownMessageBox()
{
    return messageboxsupport::FindMessageBox(true);
}

// The message box of this thread, shown or waiting hidden, or null.
inline HWND MessageBoxOfThread()
{
    return messageboxsupport::FindMessageBox(false);
}
