// The user's gestures that run in the program's own message loop or in a loop of the system's:
// the mouse held down for a drag by a window that took it, the system's menu and move/size loops.
// Requests made meanwhile wait for the gesture's end as they wait for a run.
#pragma once

#include "WinTypes.h"

// Counts those gestures as work on this thread's stack (once per process; further calls do nothing).
void FwWatchGestures();

// Notes a window entering or leaving the system's menu or move/size loop. Menus count as menus:
// the program may end them itself.
void FollowSystemLoops(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
