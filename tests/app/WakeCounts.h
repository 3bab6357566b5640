// The block a test shares with the wake counter it hooks into the real program: what the
// program's interface thread took from its queue, by kind.
#pragma once

#include <windows.h>

struct WakeCounts {
    static constexpr const char* kName = "ZelimTestWakeCounts";
    static constexpr LONG kKept = 32;

    LONG input;   // the user's keys and mouse
    LONG system;  // the system's looks at the pointer, a tooltip's timer
    LONG own;     // everything else: timers, posted wakes and requests
    // The first of the program's own, for a failure's message.
    struct Seen {
        UINT message;
        HWND hwnd;
        WPARAM wParam;
    } seen[kKept];

    void Note(UINT message, HWND hwnd, WPARAM wParam)
    {
        const LONG n = ::InterlockedIncrement(&own);
        if (n <= kKept)
            seen[n - 1] = {message, hwnd, wParam};
    }
};
