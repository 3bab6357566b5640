// Windows that a modal window or a run shuts out. A shut-out window is disabled, except while
// the box over it waits, hidden, for the program to come back to the front: then it is held
// enabled. A window manager's activation of a disabled window (from its taskbar or Alt+Tab) is
// dropped by the system without a word to the program, so the box would stay hidden; held
// enabled, the window takes the activation, and the activation brings the box up. Its input is
// kept from it all the same.
#pragma once

#include "WinTypes.h"

// Whether a modal window or a run shuts the window out: disabled, or held enabled for its box.
bool IsShutOut(HWND window);

// Ends the shutting out: the window takes input again.
void LetIn(HWND window);

// The box waits hidden: the shut-out windows above it that a user can see are held enabled.
void HoldOwnersOpen(HWND box);

// No box waits any longer: the windows held enabled are disabled again.
void CloseHeldOwners();

// A move, size, maximise or restore of a shut-out window from the window menu, its caption or a
// window manager would move the windows a run works on: it is refused, and the box comes up as
// for a click. A window held enabled for its box takes no new place or size at all. True when the
// message is answered so.
bool RefuseWhileShutOut(HWND window, UINT msg, WPARAM wParam, LPARAM lParam);

// While it lives, the thread keeps keys, clicks and dropped files from the windows that a box or
// a run shuts out, a window held enabled among them: they bring the box up instead.
class ScopedShutOutInputFilter {
public:
    ScopedShutOutInputFilter();
    ~ScopedShutOutInputFilter();
    ScopedShutOutInputFilter(const ScopedShutOutInputFilter&) = delete;
    ScopedShutOutInputFilter& operator=(const ScopedShutOutInputFilter&) = delete;

private:
    HHOOK m_hook;
};
