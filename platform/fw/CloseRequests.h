// Close requests that another program posts to every window of the process, as a task list does
// when it ends a task: the system's helper windows get one too.
#pragma once

#include "WinTypes.h"

// While it lives, the thread drops a posted close request to a window that no user could have
// asked to close: a hidden window or one without a close box that the system made for a control
// (a combo box's drop-down list, a tool tip, the drag-and-drop window), and a floating frame
// hidden by print preview. Their default answer would destroy them, and the control they serve
// would stay dead until the program restarts. Windows the user sees with a close box, and the
// program's own windows, answer as before.
class ScopedCloseRequestFilter {
public:
    ScopedCloseRequestFilter();
    ~ScopedCloseRequestFilter();
    ScopedCloseRequestFilter(const ScopedCloseRequestFilter&) = delete;
    ScopedCloseRequestFilter& operator=(const ScopedCloseRequestFilter&) = delete;

private:
    HHOOK m_hook;
};

// Whether a posted close request to the window is dropped.
bool IsCloseRequestDropped(HWND hwnd);
